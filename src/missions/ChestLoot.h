// A chest in the world: opening it plays its animation, drops its loot at two points through two
// feedback players, shows a win message for 3 s and, when so set, adds social points. Each call
// repeats everything; a ChestOpenZone opens it once for the player.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiElements.h"

namespace miasto {

class Seq;
class Animator;
class FeedbackPlayer;
class SocialPassLevel;

class ChestLoot : public Component {
public:
    Ref<GameObject> ChestDropPoint, ChestDropPoint2;  // where the two loot feedbacks play
    bool SetSocial = false;                           // opening awards social points
    int SetSocialLevel = 0;                           // points added to "SocialLevel"
    Ref<GameObject> SocialPass;                       // found by tag "SocialPass" at start
    Ref<FeedbackPlayer> LootFeedbacks, LootFeedbacks2;
    Ref<SocialPassLevel> _SocialPassLevel;
    std::string MyTextYouWin, MyTextAreaWin;
    Ref<Text> MissionText, MissionTitle;
    Ref<GameObject> MissionInfo;  // the message panel; optional

    void start() override;
    virtual void OpenChest();
    Seq Wygrales();

    static void reflect(Reflector<ChestLoot>& r) {
        r.field(FIELD(_animator))
            .field(FIELD(ChestDropPoint))
            .field(FIELD(ChestDropPoint2))
            .field(FIELD(SetSocial))
            .field(FIELD(SetSocialLevel))
            .field(FIELD(SocialPass))
            .field(FIELD(LootFeedbacks))
            .field(FIELD(LootFeedbacks2))
            .field(FIELD(_SocialPassLevel))
            .field(FIELD(MyTextYouWin))
            .field(FIELD(MyTextAreaWin))
            .field(FIELD(MissionText))
            .field(FIELD(MissionTitle))
            .field(FIELD(MissionInfo))
            .op(OP(OpenChest));
    }

protected:
    virtual void TriggerOpeningAnimation();
    virtual void PickChestContents1();
    Ref<Animator> _animator;  // the chest's own, taken at start
};

}  // namespace miasto
