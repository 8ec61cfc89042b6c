/*
 * Runs the collecting mission by polling the door scripts' Autodziala: 1 calls Misja() in that
 * frame, 2 abandons the attempt. Progress is not counted but read from the active flags of the
 * three Gather objects, while the blokowacz flags keep the briefing, the sounds and the win from
 * starting again each frame. OdpalaczInfo() and Wygrales() are coroutines that show the messages,
 * and the second one pays the reward and closes the mission.
 */
#include "missions/CharacterGatheringMission.h"

#include "frontend/SocialPassLevel.h"
#include "missions/NavigationArrows.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "platform/scene/Services.h"
#include "profile/ProfileKeys.h"
#include "vehicles/CharacterEnterCar.h"
#include "vehicles/CharacterEnterCarKola.h"
#include "vehicles/Prawedrzwiskrypt.h"
#include "vehicles/PrawedrzwiskryptKola.h"

namespace miasto {

// An object tagged "SocialPass" must exist in the scene, since it is dereferenced without a check.
void CharacterGatheringMission::start() {
    jednorazowamisja = false;
    SocialPass = scene().findWithTag("SocialPass");
    _SocialPassLevel = SocialPass->getComponent<SocialPassLevel>();
}

void CharacterGatheringMission::onEnable() {
    if (FeedbackPlayer* f = GateFeedbacks.get()) f->Initialization(&gameObject());
    if (FeedbackPlayer* f = WinFeedbacks.get()) f->Initialization(&gameObject());
}

void CharacterGatheringMission::update() {
    if (jednorazowamisja) return;
    // The two door scripts are read only when their car is set, so a watched car needs both of its
    // references.
    if (autozkolami.get()) {
        if (_CharacterEnterCarKola->Autodziala == 1 || _PrawedrzwiskryptKola->Autodziala == 1) Misja();
        // Checked after the 1 case, so if the two doors disagree the reset has the last word in
        // this frame.
        if (_CharacterEnterCarKola->Autodziala == 2 || _PrawedrzwiskryptKola->Autodziala == 2) resetAttempt();
    }
    if (autohoover.get()) {
        if (_CharacterEnterCar->Autodziala == 1 || _Prawedrzwiskrypt->Autodziala == 1) Misja();
        if (_CharacterEnterCar->Autodziala == 2 || _Prawedrzwiskrypt->Autodziala == 2) resetAttempt();
    }
}

// Clearing blokowaczmisji makes the next entry brief again and show the objects again. Coroutines
// already running are not stopped here.
void CharacterGatheringMission::resetAttempt() {
    blokowaczfedbak3 = blokowaczmisji = blokowaczmisji2 = blokowaczfedbak = blokowaczfedbak2 = false;
    _NavigationArrows->target = nullptr;
    MissionInfo->setActive(false);
    for (Ref<GameObject>* g : {&Gather1, &Gather2, &Gather3})
        if (GameObject* o = g->get()) o->setActive(false);
}

// The caller's flag is passed by reference and set even when there is no feedback player, so each
// object counts once per attempt.
void CharacterGatheringMission::playCollect(bool& latch) {
    if (latch) return;
    if (FeedbackPlayer* f = GateFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1.0f);
    latch = true;
}

// Works the arrow out afresh on each call. With Gather1 collected and Gather2 still active it ends
// on Gather2; with both collected it moves on to Gather3.
void CharacterGatheringMission::Misja() {
    // The briefing has to reach its first wait before the checks below, because it activates the
    // objects; still hidden, they would read as collected.
    if (!blokowaczmisji) startCoroutine(OdpalaczInfo());
    MissionIcon->setActive(false);
    NavigationArrows& arrow = *_NavigationArrows;
    arrow.target = Gather1;
    if (!Gather1->activeSelf()) {
        arrow.target = Gather2;
        playCollect(blokowaczfedbak);
    }
    if (!Gather2->activeSelf()) {
        arrow.target = Gather3;
        playCollect(blokowaczfedbak2);
    }
    if (Gather3->activeSelf()) return;
    arrow.target = nullptr;
    playCollect(blokowaczfedbak3);
    if (!blokowaczmisji2) startCoroutine(Wygrales());
}

Seq CharacterGatheringMission::OdpalaczInfo() {
    // Set before the first wait, so the next frame's Misja() does not start a second briefing.
    blokowaczmisji = true;
    MissionInfo->setActive(true);
    MissionTitle->text = MyTextTitle;
    MissionText->text = MyTextArea;
    for (Ref<GameObject>* g : {&Gather1, &Gather2, &Gather3})
        if (GameObject* o = g->get()) o->setActive(true);
    co_await WaitSeconds{3};
    MissionInfo->setActive(false);
}

Seq CharacterGatheringMission::Wygrales() {
    // Misja() keeps being called during the waits below; this flag stops it from starting another
    // payout.
    blokowaczmisji2 = true;
    co_await WaitSeconds{1};
    SettingsStore& store = *services().store;
    Profile::add(store, ProfileKeys::LicznikKasy, WartoscWygranej);
    if (FeedbackPlayer* f = WinFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1.0f);
    Profile::add(store, ProfileKeys::SocialLevel, SetSocialLevel);
    // Called after the new social points have been stored.
    _SocialPassLevel->UpdateText();
    MissionInfo->setActive(true);
    MissionTitle->text = MyTextYouWin;
    MissionText->text = MyTextAreaWin;
    co_await WaitSeconds{3};
    // Set only now, about four seconds after the win began; from here on update() returns at once.
    jednorazowamisja = true;
    MissionInfo->setActive(false);
}

}  // namespace miasto
