// The mission panel: one button per mission, each open from a social level; choosing one points
// the guidance arrow at that mission's start and closes the panel. The level is read when the
// panel opens, so one gained while it is open counts the next time.
#pragma once

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiElements.h"

namespace miasto {

class NavigationArrows;

class MissionSelector : public Component {
public:
    Ref<GameObject> MissionCanvas;                    // the panel
    std::vector<Ref<Button>> MisjaButton;             // one per mission
    std::vector<Ref<CanvasGroup>> MisjaButtonCanvas;  // the group holding each button
    std::vector<int> WymaganeSpMisji;                 // social level each mission needs
    std::vector<Ref<GameObject>> Portalimisji;        // where each mission starts
    Ref<GameObject> Target;                           // the start chosen last
    int Poziomint = 0;                                // the social level, read when enabled
    Ref<NavigationArrows> _NavigationArrows;

    void onEnable() override;
    void update() override;
    void ButtonClicked(int index);
    void Exit();

    static void reflect(Reflector<MissionSelector>& r) {
        r.field(FIELD(MissionCanvas))
            .field(FIELD(MisjaButton))
            .field(FIELD(MisjaButtonCanvas))
            .field(FIELD(WymaganeSpMisji))
            .field(FIELD(Portalimisji))
            .field(FIELD(Target))
            .field(FIELD(Poziomint))
            .field(FIELD(_NavigationArrows))
            .op(OP(ButtonClicked))
            .op(OP(Exit));
    }

private:
    size_t missions() const;  // the shortest of the four lists: a longer one's extra entries are unused
    std::vector<bool> m_bound;
};

}  // namespace miasto
