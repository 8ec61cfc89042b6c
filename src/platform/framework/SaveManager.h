// The framework's saves, reset from the title screen or a settings panel: asking shows a
// confirmation panel, and only its yes button wipes everything — the carried point of entry and,
// last, every key of the settings store (the player profile), so the next start is a first run.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class SaveManager : public Component {
public:
    Ref<GameObject> ConfirmPanel;  // "wipe everything?" with yes and no buttons; hidden at start

    void start() override;
    void AskResetAllSaves();     // shows the confirmation
    void CancelResetAllSaves();  // hides it, nothing wiped
    void ResetAllSaves();        // the wipe; hides the confirmation

    static void reflect(Reflector<SaveManager>& r) {
        r.field(FIELD(ConfirmPanel)).op(OP(AskResetAllSaves)).op(OP(CancelResetAllSaves)).op(OP(ResetAllSaves));
    }
};

}  // namespace miasto
