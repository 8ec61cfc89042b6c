// What the two door scripts of a hover car share beyond every car door's part (CarDoor): the
// hover car's own parts they switch, and the entering sequence, the same for both doors.
#pragma once

#include "vehicles/CarDoor.h"

namespace miasto {

class AIBrain;
class CharacterCarMovement;
class CharacterOrientation3D;
class CharacterOrientation3DCar;
class FeedbackPlayer;
class Seq;
class TopDownController;
class TopDownController3DCar;

class HoverCarDoor : public CarDoor {
public:
    Ref<FeedbackPlayer> TakeoverFeedbacks;
    Ref<CharacterCarMovement> _CharacterCarMovement;
    Ref<CharacterOrientation3DCar> _CharacterOrientation3DCar;
    Ref<CharacterOrientation3D> _CharacterOrientation3D;
    Ref<TopDownController3DCar> _TopDownController3DCar;
    Ref<TopDownController> _topDownController;
    Ref<AIBrain> _AIBrain;
    int blokadakurutyny = 0;  // entering requests seen since the entering sequence started
    bool wyrzucil = false;    // the takeover effects have played

protected:
    // Each script keeps the field order its scene files and the component list have always
    // shown, so the shared fields come as the two runs both orders have in common.
    template <class T> static void reflectCarParts(Reflector<T>& r) {
        r.field("auto", &T::auto_).field(FIELD(autobody)).field(FIELD(Drzwilewe)).field(FIELD(Drzwiprawe));
    }
    template <class T> static void reflectEffects(Reflector<T>& r) {
        r.field(FIELD(Fidback)).field(FIELD(TakeoverFeedbacks)).field(FIELD(wsiadanie)).field(FIELD(m_AudioSource));
    }

    void initTakeoverFeedbacks();  // the effects are owned by this door
    void findCarParts();
    bool carDriven() const;  // the hover movement is on
    void refreshDoorAnimators();
    void getIn(const Ref<Animator>& door, const char* parameter) { claimAndOpen(door, parameter); }
    // The entering sequence, started once however many frames the request is seen on.
    void startEntering();
    HoverCarDoor* otherDoor() const override = 0;

    Ref<CharacterMovement> m_carWalking;  // the car's own walking, for AI drivers

private:
    Seq Wylącz();
};

}  // namespace miasto
