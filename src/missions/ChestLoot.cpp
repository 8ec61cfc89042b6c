/*
 * Runs what opening a chest sets off. start() caches the animator and the social pass display;
 * OpenChest() then starts the message coroutine, sets the animation trigger, plays the loot
 * feedbacks and, when so configured, raises the stored social level.
 */
#include "missions/ChestLoot.h"

#include "frontend/SocialPassLevel.h"
#include "platform/anim/Animator.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "platform/scene/Services.h"
#include "profile/ProfileKeys.h"

namespace miasto {

namespace {
constexpr const char* kMissionTarget = "MissionTarget";
}  // namespace

void ChestLoot::start() {
    _animator = getComponent<Animator>();
    SocialPass = scene().findWithTag("SocialPass");
    _SocialPassLevel = SocialPass->getComponent<SocialPassLevel>();
}

void ChestLoot::OpenChest() {
    // Opened, it is no longer somewhere to go: the minimap drops it.
    if (gameObject().compareTag(kMissionTarget)) gameObject().setTag("Untagged");
    startCoroutine(Wygrales());
    TriggerOpeningAnimation();
    PickChestContents1();
    if (SetSocial) {
        // Stored before the text refresh, so a display that reads the profile can show the new
        // total.
        Profile::add(*services().store, ProfileKeys::SocialLevel, SetSocialLevel);
        _SocialPassLevel->UpdateText();
    }
}

Seq ChestLoot::Wygrales() {
    // Ending here without a panel means MissionTitle and MissionText are needed only when
    // MissionInfo is set.
    if (!MissionInfo.get()) co_return;
    MissionInfo->setActive(true);
    MissionTitle->text = MyTextYouWin;
    MissionText->text = MyTextAreaWin;
    co_await WaitSeconds{3};
    MissionInfo->setActive(false);
}

void ChestLoot::TriggerOpeningAnimation() {
    if (Animator* a = _animator.get()) a->SetTrigger("OpenChest");
}

void ChestLoot::PickChestContents1() {
    // A drop point is read only when its feedback player is set, so a chest without loot effects
    // needs neither.
    if (FeedbackPlayer* f = LootFeedbacks.get()) f->PlayFeedbacks(ChestDropPoint->transform().position(), 1.0f);
    if (FeedbackPlayer* f = LootFeedbacks2.get()) f->PlayFeedbacks(ChestDropPoint2->transform().position(), 1.0f);
}

}  // namespace miasto
