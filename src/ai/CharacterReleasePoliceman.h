// Police released by the wanted level: one release at one star, two at two, three at three, each
// time only while few enough have been released since the inventory screen's input manager last
// reset its count (Policjancii = 0). A release plays a feedback player at one of three drop places,
// falling back to the next when the first is taken. It runs by itself every frame, not through the
// character's ability phases.
#pragma once

#include "platform/framework/CharacterAbility.h"

namespace miasto {

class FeedbackPlayer;
class InventoryInputManager;
class WylaczacPolicjantow;

class CharacterReleasePoliceman : public CharacterAbility {
public:
    Ref<GameObject> PoliceDropPlace1, PoliceDropPlace2, PoliceDropPlace3;
    int Gwiazdki = 0;    // the wanted level read this frame
    int policjanci = 0;  // police released since the last reset
    Ref<WylaczacPolicjantow> WylaczacPolicjantow1, WylaczacPolicjantow2, WylaczacPolicjantow3;
    Ref<GameObject> inventory;
    Ref<InventoryInputManager> _InventoryInputManager;
    int numerDrona = 0;  // not used
    Ref<FeedbackPlayer> PoliceDropFeedbacks1, PoliceDropFeedbacks2, PoliceDropFeedbacks3;

    void start() override;
    void update() override;
    void WypuscPolicjant();

    static void reflect(Reflector<CharacterReleasePoliceman>& r) {
        r.field(FIELD(PoliceDropPlace1))
            .field(FIELD(PoliceDropPlace2))
            .field(FIELD(PoliceDropPlace3))
            .field(FIELD(Gwiazdki))
            .field(FIELD(policjanci))
            .field(FIELD(WylaczacPolicjantow1))
            .field(FIELD(WylaczacPolicjantow2))
            .field(FIELD(WylaczacPolicjantow3))
            .field(FIELD(inventory))
            .field(FIELD(_InventoryInputManager))
            .field(FIELD(numerDrona))
            .field(FIELD(PoliceDropFeedbacks1))
            .field(FIELD(PoliceDropFeedbacks2))
            .field(FIELD(PoliceDropFeedbacks3))
            .op(OP(WypuscPolicjant));
    }

protected:
    void followWantedLevel();

private:
    bool m_warned = false;
};

// The same on a car the player can drive: it acts only while that car is tagged "Player".
class CharacterReleasePolicemanCar : public CharacterReleasePoliceman {
public:
    Ref<GameObject> Auto;  // the car this ability belongs to

    void update() override;

    static void reflect(Reflector<CharacterReleasePolicemanCar>& r) { r.field(FIELD(Auto)); }
};

}  // namespace miasto
