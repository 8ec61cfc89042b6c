// The stand-in for the online games service: sign-in, achievements, leaderboard scores and the
// service's own screens, recorded for the dump.
#pragma once

#include <string>
#include <vector>

namespace miasto {

class GamesService {
public:
    void signIn() { m_signedIn = true; }
    bool signedIn() const { return m_signedIn; }
    void unlockAchievement(const std::string& id);
    void reportScore(const std::string& leaderboard, long long score) { m_scores.push_back({leaderboard, score}); }
    void showScreen(const std::string& screen) { m_screens.push_back(screen); }

    struct Score {
        std::string leaderboard;
        long long score;
    };
    const std::vector<std::string>& achievements() const { return m_achievements; }
    const std::vector<Score>& scores() const { return m_scores; }
    const std::vector<std::string>& screens() const { return m_screens; }

private:
    bool m_signedIn = false;
    std::vector<std::string> m_achievements;
    std::vector<Score> m_scores;
    std::vector<std::string> m_screens;
};

}  // namespace miasto
