// Collect three objects in order while driving a watched car; the third pays money and social
// points. No clock and no loss: leaving the car abandons the attempt and hides the objects again.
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

class CharacterGatheringMission : public Component {
public:
    bool blokowaczmisji = false;   // briefing started this attempt
    bool blokowaczmisji2 = false;  // win started this attempt
    bool blokowaczfedbak = false, blokowaczfedbak2 = false, blokowaczfedbak3 = false;
    Ref<GameObject> autozkolami;  // the wheeled car, when watched
    Ref<GameObject> autohoover;   // the hover car, when watched
    Ref<GameObject> MissionInfo;  // the message panel
    Ref<GameObject> MissionIcon;  // the marker, hidden once the mission runs
    std::string MyTextTitle, MyTextArea;
    std::string MyTextYouWin, MyTextAreaWin;
    int WartoscWygranej = 0;  // money paid on completion
    Ref<Text> MissionText, MissionTitle;
    Ref<GameObject> Gather1, Gather2, Gather3;  // the objects in order; inactive is collected
    Ref<GameObject> SocialPass;                 // found by tag "SocialPass" at start
    int SetSocialLevel = 0;                     // social points paid on completion
    Ref<PrawedrzwiskryptKola> _PrawedrzwiskryptKola;
    Ref<CharacterEnterCarKola> _CharacterEnterCarKola;
    Ref<CharacterEnterCar> _CharacterEnterCar;
    Ref<Prawedrzwiskrypt> _Prawedrzwiskrypt;
    Ref<NavigationArrows> _NavigationArrows;
    Ref<FeedbackPlayer> GateFeedbacks;  // once per object collected
    Ref<FeedbackPlayer> WinFeedbacks;   // when the reward is paid
    Ref<SocialPassLevel> _SocialPassLevel;

    void start() override;
    void onEnable() override;
    void update() override;
    void Misja();

    static void reflect(Reflector<CharacterGatheringMission>& r) {
        r.field(FIELD(blokowaczmisji))
            .field(FIELD(blokowaczmisji2))
            .field(FIELD(blokowaczfedbak))
            .field(FIELD(blokowaczfedbak2))
            .field(FIELD(blokowaczfedbak3))
            .field(FIELD(autozkolami))
            .field(FIELD(autohoover))
            .field(FIELD(MissionInfo))
            .field(FIELD(MissionIcon))
            .field(FIELD(MyTextTitle))
            .field(FIELD(MyTextArea))
            .field(FIELD(MyTextYouWin))
            .field(FIELD(MyTextAreaWin))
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
            .op(OP(Misja));
    }

    bool done() const { return jednorazowamisja; }

private:
    Seq OdpalaczInfo();
    Seq Wygrales();
    void resetAttempt();
    void playCollect(bool& latch);
    bool jednorazowamisja = false;  // completed: nothing more happens in this scene load
};

}  // namespace miasto
