// Two mends over the plain flag logic. The winning time is taken when the win is decided, so
// leaving the car during the payout (which zeroes the clock) cannot store or post 0 s. A loss
// whose attempt has been abandoned, and a new one begun within its 4 s, no longer hides the new
// attempt's gates (which would read as all passed and pay a zero-time win).
#include "missions/CharacterRacingMission.h"

#include "frontend/GamesServiceScript.h"
#include "frontend/SocialPassLevel.h"
#include "missions/NavigationArrows.h"
#include "platform/core/Math.h"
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

// A nonzero RecordTime from the scene only selects the stored record; its own number is not used.
// Zero selects 32 seconds.
void CharacterRacingMission::start() {
    Timer->setActive(false);
    jednorazowamisja = false;
    SocialPass = scene().findWithTag("SocialPass");
    _SocialPassLevel = SocialPass->getComponent<SocialPassLevel>();
    RecordTime = RecordTime != 0 ? Profile::get(*services().store, ProfileKeys::RecordTime) : 32;
    RecordTimerText->text = std::to_string(RecordTime);
}

void CharacterRacingMission::onEnable() {
    if (FeedbackPlayer* f = GateFeedbacks.get()) f->Initialization(&gameObject());
    if (FeedbackPlayer* f = WinFeedbacks.get()) f->Initialization(&gameObject());
}

// Polls the door scripts of whichever car is set. The reset check follows the running check, so a
// 2 on either door undoes what Misja() set in the same frame.
void CharacterRacingMission::update() {
    if (jednorazowamisja) return;
    if (autozkolami.get()) {
        const int a = _CharacterEnterCarKola->Autodziala, b = _PrawedrzwiskryptKola->Autodziala;
        if (a == 1 || b == 1) Misja();
        if (a == 2 || b == 2) resetAttempt();  // the wheeled car's reset leaves the arrow as it is
    }
    if (autohoover.get()) {
        const int a = _CharacterEnterCar->Autodziala, b = _Prawedrzwiskrypt->Autodziala;
        if (a == 1 || b == 1) Misja();
        if (a == 2 || b == 2) {
            resetAttempt();
            _NavigationArrows->target = nullptr;
        }
    }
}

// Clears the clock and the per-attempt flags but leaves the gates as they are; the next briefing
// activates them. m_attempt also stays, since OdpalaczInfo() is what raises it.
void CharacterRacingMission::resetAttempt() {
    time = 0;
    blokowaczfedbak3 = blokowaczmisji = blokowaczmisji2 = blokowaczfedbak = blokowaczfedbak2 = false;
    Timer->setActive(false);
    MissionInfo->setActive(false);
}

// Plays the gate feedback once per latch; resetAttempt() clears the three latches for the next
// attempt.
void CharacterRacingMission::playGate(bool& latch) {
    if (latch) return;
    if (FeedbackPlayer* f = GateFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1.0f);
    latch = true;
}

void CharacterRacingMission::Misja() {
    // The briefing must activate the gates before the checks below run, because an inactive gate
    // reads as passed.
    if (!blokowaczmisji) startCoroutine(OdpalaczInfo());
    MissionIcon->setActive(false);
    NavigationArrows& arrow = *_NavigationArrows;
    arrow.target = Gather1;
    if (!Gather1->activeSelf()) {
        Timer->setActive(true);
        // The clock runs while gate 1 is passed and gate 3 is not, so it holds its final value
        // during the end sequence. The Component:: prefix is needed because the time field hides
        // the inherited time() function.
        if (Gather3->activeSelf()) time += this->Component::time().deltaTime;
        TimerText->text = formatWhole(time);
        // At 60 seconds the loss starts without gate 3. It sets blokowaczmisji2 as well, so
        // reaching gate 3 afterwards cannot start a win in this attempt.
        if (time >= 60.0f && !blokowaczprzegrales) startCoroutine(Przegrales());
        arrow.target = Gather2;
        playGate(blokowaczfedbak);
    }
    if (!Gather2->activeSelf()) {
        arrow.target = Gather3;
        playGate(blokowaczfedbak2);
    }
    if (Gather3->activeSelf()) return;
    arrow.target = nullptr;
    playGate(blokowaczfedbak3);
    if (!blokowaczmisji2) {
        // Strictly less, compared with fractions: against a record of 32, 31.9 wins and 32.0
        // loses.
        if (time < static_cast<float>(RecordTime))
            startCoroutine(Wygrales());
        else
            startCoroutine(Przegrales());
    }
}

Seq CharacterRacingMission::OdpalaczInfo() {
    blokowaczmisji = true;
    // Marks a new attempt, which makes a loss sequence left over from an earlier one stop at its
    // next check.
    ++m_attempt;
    MissionInfo->setActive(true);
    MissionTitle->text = MyTextTitle;
    MissionText->text = MyTextArea;
    for (Ref<GameObject>* g : {&Gather1, &Gather2, &Gather3})
        if (GameObject* o = g->get()) o->setActive(true);
    co_await WaitSeconds{3};
    MissionInfo->setActive(false);
}

Seq CharacterRacingMission::Wygrales() {
    // Set before the first wait, so that Misja() does not decide the result again in the next
    // frame.
    blokowaczmisji2 = true;
    const int wonIn = static_cast<int>(time);  // toward zero; the clock may be reset before it is kept
    co_await WaitSeconds{1};
    SettingsStore& store = *services().store;
    Profile::add(store, ProfileKeys::LicznikKasy, WartoscWygranej);
    if (FeedbackPlayer* f = WinFeedbacks.get()) f->PlayFeedbacks(transform().position(), 1.0f);
    Profile::add(store, ProfileKeys::SocialLevel, SetSocialLevel);
    _SocialPassLevel->UpdateText();
    MissionInfo->setActive(true);
    MissionTitle->text = MyTextYouWin;
    MissionText->text = MyTextAreaWin;
    co_await WaitSeconds{3};
    jednorazowamisja = true;
    MissionInfo->setActive(false);
    Timer->setActive(false);
    // The 31.9 second win is kept as 31. Since a win is below the whole-second RecordTime, the
    // truncated value is at least one second under it.
    Timeint = wonIn;
    Profile::set(store, ProfileKeys::RecordTime, Timeint);
    GamesServiceScript::AddScoreToLeaderboard("leaderboard_race_champions", Timeint);
}

// Ends an attempt in two steps, message and clean-up, and checks after each wait that the attempt
// is still the same one. If attempt 1 is lost and the player leaves and starts again, m_attempt
// becomes 2 and the old sequence returns without touching the new gates.
Seq CharacterRacingMission::Przegrales() {
    // Both flags go up before the wait: the first keeps the time limit from starting another loss,
    // the second keeps gate 3 from starting a result.
    blokowaczprzegrales = true;
    blokowaczmisji2 = true;
    const int attempt = m_attempt;
    co_await WaitSeconds{1};
    if (attempt != m_attempt) co_return;  // the player left and began again meanwhile
    MissionInfo->setActive(true);
    MissionTitle->text = MyTextYouLose;
    MissionText->text = MyTextAreaLose;
    co_await WaitSeconds{3};
    if (attempt != m_attempt) co_return;
    Timer->setActive(false);
    _NavigationArrows->target = nullptr;
    MissionInfo->setActive(false);
    // Misja() will now read the three gates as passed, but blokowaczmisji2 is still set, so no
    // result follows until leaving the car resets the attempt.
    for (Ref<GameObject>* g : {&Gather1, &Gather2, &Gather3})
        if (GameObject* o = g->get()) o->setActive(false);
}

}  // namespace miasto
