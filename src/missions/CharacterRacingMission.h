// A timed race through three gates for one car. It starts by itself when the player drives the
// watched car (a door script's Autodziala is 1): a briefing, the gates, the arrow on the next gate,
// the clock from gate 1 to gate 3, then a win (money, social points, the record and the race
// leaderboard) or a loss. Leaving the car (Autodziala 2) abandons the attempt; the race can be
// tried again until it has been won once in this scene load.
#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiElements.h"

namespace miasto {

class Seq;
class FeedbackPlayer;
class NavigationArrows;
class SocialPassLevel;
class CharacterEnterCar;
class Prawedrzwiskrypt;
class CharacterEnterCarKola;
class PrawedrzwiskryptKola;

class CharacterRacingMission : public Component {
public:
    bool blokowaczmisji = false;   // briefing started this attempt
    bool blokowaczmisji2 = false;  // win or loss started this attempt
    bool blokowaczfedbak = false;  // gate 1 feedback played this attempt
    bool blokowaczfedbak2 = false;
    bool blokowaczfedbak3 = false;
    bool blokowaczprzegrales = false;  // a loss has started in this scene load: no more time limit
    Ref<GameObject> autozkolami;       // the wheeled car, when watched
    Ref<GameObject> autohoover;        // the hover car, when watched
    Ref<GameObject> MissionInfo;       // the message panel
    Ref<GameObject> MissionIcon;       // the marker, hidden once the race runs
    std::string MyTextTitle, MyTextArea;
    std::string MyTextYouWin, MyTextAreaWin;
    std::string MyTextYouLose, MyTextAreaLose;
    int WartoscWygranej = 0;  // money paid on a win
    Ref<Text> MissionText, MissionTitle;
    Ref<GameObject> Gather1, Gather2, Gather3;  // the gates in order; inactive is passed
    Ref<GameObject> SocialPass;                 // found by tag "SocialPass" at start
    int SetSocialLevel = 0;                     // social points paid on a win
    Ref<PrawedrzwiskryptKola> _PrawedrzwiskryptKola;
    Ref<CharacterEnterCarKola> _CharacterEnterCarKola;
    Ref<CharacterEnterCar> _CharacterEnterCar;
    Ref<Prawedrzwiskrypt> _Prawedrzwiskrypt;
    Ref<NavigationArrows> _NavigationArrows;
    Ref<FeedbackPlayer> GateFeedbacks;  // once per gate passed
    Ref<FeedbackPlayer> WinFeedbacks;   // when the win is paid
    Ref<SocialPassLevel> _SocialPassLevel;
    int RecordTime = 0;  // time to beat, whole seconds; a scene value of 0 means 32
    float time = 0;      // race time, seconds
    int Timeint = 0;     // the winning time, whole seconds
    Ref<Text> TimerText, RecordTimerText;
    Ref<GameObject> Timer;  // the timer panel

    void start() override;
    void onEnable() override;
    void update() override;
    void Misja();

    static void reflect(Reflector<CharacterRacingMission>& r) {
        r.field(FIELD(blokowaczmisji))
            .field(FIELD(blokowaczmisji2))
            .field(FIELD(blokowaczfedbak))
            .field(FIELD(blokowaczfedbak2))
            .field(FIELD(blokowaczfedbak3))
            .field(FIELD(blokowaczprzegrales))
            .field(FIELD(autozkolami))
            .field(FIELD(autohoover))
            .field(FIELD(MissionInfo))
            .field(FIELD(MissionIcon))
            .field(FIELD(MyTextTitle))
            .field(FIELD(MyTextArea))
            .field(FIELD(MyTextYouWin))
            .field(FIELD(MyTextAreaWin))
            .field(FIELD(MyTextYouLose))
            .field(FIELD(MyTextAreaLose))
            .field(FIELD(WartoscWygranej))
            .field(FIELD(MissionText))
            .field(FIELD(MissionTitle))
            .field(FIELD(Gather1))
            .field(FIELD(Gather2))
            .field(FIELD(Gather3))
            .field(FIELD(SocialPass))
            .field(FIELD(SetSocialLevel))
            .field(FIELD(_PrawedrzwiskryptKola))
            .field(FIELD(_CharacterEnterCarKola))
            .field(FIELD(_CharacterEnterCar))
            .field(FIELD(_Prawedrzwiskrypt))
            .field(FIELD(_NavigationArrows))
            .field(FIELD(GateFeedbacks))
            .field(FIELD(WinFeedbacks))
            .field(FIELD(_SocialPassLevel))
            .field(FIELD(RecordTime))
            .field(FIELD(time))
            .field(FIELD(Timeint))
            .field(FIELD(TimerText))
            .field(FIELD(RecordTimerText))
            .field(FIELD(Timer))
            .op(OP(Misja));
    }

    bool won() const { return jednorazowamisja; }

private:
    Seq OdpalaczInfo();
    Seq Wygrales();
    Seq Przegrales();
    void resetAttempt();
    void playGate(bool& latch);
    bool jednorazowamisja = false;  // the race has been won: nothing more happens
    int m_attempt = 0;              // briefings so far; an end sequence acts only on its own attempt
};

}  // namespace miasto
