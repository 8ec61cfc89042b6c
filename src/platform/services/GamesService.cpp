#include "platform/services/GamesService.h"

#include <algorithm>

namespace miasto {

void GamesService::unlockAchievement(const std::string& id) {
    if (std::find(m_achievements.begin(), m_achievements.end(), id) == m_achievements.end()) m_achievements.push_back(id);
}

}  // namespace miasto
