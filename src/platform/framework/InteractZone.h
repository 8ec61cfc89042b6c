// A volume the player activates with the interact button: a card reader, a switch, a counter. It
// keeps the character standing in it (from its trigger's enters and exits), shows its prompt to
// that character, and runs its activation when the character's interact ability calls Interact():
// a use is counted, the activation feedback plays and the OnActivation bindings run.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/OpBinding.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Character;
class FeedbackPlayer;
class Seq;

class InteractZone : public Component {
public:
    bool Activable = true;  // false: Interact() does nothing
    bool UnlimitedActivations = true;
    int MaxNumberOfActivations = 0;      // uses when not unlimited
    int NumberOfActivationsLeft = 0;     // set from MaxNumberOfActivations at start
    int TimesActivated = 0;              // uses counted so far
    std::string PromptText = "E: use";   // what the prompt says
    Ref<GameObject> Prompt;              // shown while the player stands in the zone; optional
    Ref<GameObject> RefusalPrompt;       // shown for RefusalPromptDuration when activation is refused
    float RefusalPromptDuration = 1.5f;  // seconds
    Ref<FeedbackPlayer> ActivationFeedback;
    std::vector<OpBinding> OnActivation;
    Ref<GameObject> CharacterInZone;  // the player character standing in the zone, none when empty

    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // What the character's interact ability calls when interact is pressed in the zone.
    virtual void Interact();

    static void reflect(Reflector<InteractZone>& r) {
        r.field(FIELD(Activable))
            .field(FIELD(UnlimitedActivations))
            .field(FIELD(MaxNumberOfActivations))
            .field(FIELD(NumberOfActivationsLeft))
            .field(FIELD(TimesActivated))
            .field(FIELD(PromptText))
            .field(FIELD(Prompt))
            .field(FIELD(RefusalPrompt))
            .field(FIELD(RefusalPromptDuration))
            .field(FIELD(ActivationFeedback))
            .field(FIELD(OnActivation))
            .field(FIELD(CharacterInZone))
            .op(OP(Interact));
    }

protected:
    bool CheckNumberOfUses() const { return Activable && (UnlimitedActivations || NumberOfActivationsLeft > 0); }
    // Counts a use and plays the activation feedback.
    void ActivateBase();
    // Runs the zone's OnActivation bindings.
    void ActivateZone();
    void PromptRefusal();
    // The player character a collider belongs to, or none.
    static Character* playerCharacterOf(Collider& other);

private:
    Seq HideRefusal(uint32_t run);
    uint32_t m_refusalRun = 0;
};

}  // namespace miasto
