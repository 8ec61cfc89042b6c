/*
 * Keeps the mission buttons in step with the social level and turns a click into a navigation
 * target. onEnable() reads the level, update() applies it to every button group and attaches
 * missing listeners, and ButtonClicked() hands the chosen start to the arrow.
 */
#include "missions/MissionSelector.h"

#include <algorithm>

#include "missions/NavigationArrows.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Services.h"
#include "profile/ProfileKeys.h"

namespace miasto {

size_t MissionSelector::missions() const {
    return std::min({MisjaButton.size(), MisjaButtonCanvas.size(), WymaganeSpMisji.size(), Portalimisji.size()});
}

void MissionSelector::onEnable() { Poziomint = Profile::get(*services().store, ProfileKeys::SocialLevel); }

void MissionSelector::update() {
    const size_t n = missions();
    // The list only grows, so the flags of buttons already bound survive and none gets a second
    // listener.
    if (m_bound.size() < n) m_bound.resize(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (CanvasGroup* g = MisjaButtonCanvas[i].get()) {
            const bool open = Poziomint >= WymaganeSpMisji[i];
            g->setTakesInput(open);
            g->alpha = open ? 100.0f : 0.1f;
        }
        if (m_bound[i]) continue;
        if (Button* b = MisjaButton[i].get()) {
            // The listener holds a Ref and checks it at click time, so it does nothing if the
            // selector no longer resolves.
            Ref<MissionSelector> self(this);
            const int index = static_cast<int>(i);
            b->addListener([self, index] {
                if (MissionSelector* me = self.get()) me->ButtonClicked(index);
            });
            m_bound[i] = true;
        }
    }
}

void MissionSelector::ButtonClicked(int index) {
    // Checked here too, since ButtonClicked is also exposed as an operation and can receive any
    // index.
    if (index < 0 || static_cast<size_t>(index) >= missions()) return;
    Target = Portalimisji[static_cast<size_t>(index)];
    _NavigationArrows->target = Target;
    MissionCanvas->setActive(false);
}

void MissionSelector::Exit() { MissionCanvas->setActive(false); }

}  // namespace miasto
