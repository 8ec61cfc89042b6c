// Lets the player's chosen drone out at the drop place for its active time (a base plus the
// profile's drone-time upgrade), then removes it. The choice is read from the profile at every
// release, so a drone chosen in the shop in between is the next one out.
#pragma once

#include <vector>

#include "platform/framework/GadgetRelease.h"

namespace miasto {

class FeedbackPlayer;
class Seq;

class CharacterReleaseDrone : public GadgetRelease {
public:
    std::vector<Ref<GameObject>> _RealDrones;  // drone templates by shop index 0..3
    int InitialActiveTime = 0;                 // seconds
    int ActiveTime = 0;                        // InitialActiveTime + "DroneTime", as last worked out
    Ref<GameObject> currentObject;             // the chosen drone template
    Ref<GameObject> DropPlace;
    Ref<GameObject> Dron;  // the drone found at expiry
    int blokada = 0;       // releases asked for and not yet started
    bool DronIstnieje = false;
    int numerDrona = 0;
    Ref<FeedbackPlayer> DroneDropFeedbacks;  // throws a copy of currentObject out at the drop place

    void Initialization() override;
    void WypuscDrona();

    int releasesPending() const override { return blokada; }
    int activeSeconds() const override { return ActiveTime; }
    void release() override { WypuscDrona(); }
    GameObject* chosenGadget() const override { return currentObject.get(); }

    static void reflect(Reflector<CharacterReleaseDrone>& r);

private:
    void ChooseDrone();
    Seq Czaswypuszczenia();
};

}  // namespace miasto
