// Switches the player's chosen shield on for its active time (the same as the drone's: a base
// plus the profile's drone-time upgrade); the player walks at 6 while it is on.
#pragma once

#include <vector>

#include "platform/framework/GadgetRelease.h"

namespace miasto {

class CharacterMovement;
class FeedbackPlayer;
class Seq;

class CharacterReleaseShield : public GadgetRelease {
public:
    Ref<CharacterMovement> _characterMovement;
    std::vector<Ref<GameObject>> _RealShields;  // the shields on the player; entry k is shop index k + 4
    int InitialActiveTime = 0;
    int ActiveTime = 0;
    Ref<GameObject> currentObject;
    int blokada = 0;
    bool ShieldIstnieje = false;
    int numerShielda = 0;                 // shop index (4 and up); 0 when never chosen
    Ref<FeedbackPlayer> ShieldFeedbacks;  // kept for the scenes; not played

    void Initialization() override;
    void WypuscShielda();

    int releasesPending() const override { return blokada; }
    int activeSeconds() const override { return ActiveTime; }
    void release() override { WypuscShielda(); }
    GameObject* chosenGadget() const override { return currentObject.get(); }

    static void reflect(Reflector<CharacterReleaseShield>& r);

private:
    void ChooseShield(bool fromProfile);
    Seq Czaswypuszczenia();
};

}  // namespace miasto
