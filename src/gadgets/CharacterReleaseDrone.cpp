/*
 * Each release rereads the choice and the flight time from the profile, and a coroutine handles
 * the drop, waits out the time and clears the drone away. DronIstnieje turns true at the request
 * and false when a release's wait has ended.
 */
#include "gadgets/CharacterReleaseDrone.h"

#include "platform/core/Log.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/InputManager.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "platform/store/SettingsStore.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void CharacterReleaseDrone::reflect(Reflector<CharacterReleaseDrone>& r) {
    r.field(FIELD(_RealDrones))
        .field(FIELD(InitialActiveTime))
        .field(FIELD(ActiveTime))
        .field(FIELD(currentObject))
        .field(FIELD(DropPlace))
        .field(FIELD(Dron))
        .field(FIELD(blokada))
        .field(FIELD(DronIstnieje))
        .field(FIELD(numerDrona))
        .field(FIELD(DroneDropFeedbacks))
        .op(OP(WypuscDrona));
}

void CharacterReleaseDrone::ChooseDrone() {
    numerDrona = Profile::get(*services().store, ProfileKeys::NumerDrona);
    // A stored 7 among four drones logs the warning and picks entry 0, while numerDrona keeps the
    // 7; with no drones at all currentObject becomes null.
    int index = numerDrona;
    if (index < 0 || index >= int(_RealDrones.size())) {
        logging::warning("CharacterReleaseDrone: stored drone " + std::to_string(numerDrona) + " is not among the " +
                         std::to_string(_RealDrones.size()) + " drones; the first one flies");
        index = 0;
    }
    currentObject = _RealDrones.empty() ? nullptr : _RealDrones[size_t(index)].get();
}

void CharacterReleaseDrone::Initialization() {
    ChooseDrone();
    ActiveTime = InitialActiveTime + Profile::get(*services().store, ProfileKeys::DroneTime);
}

void CharacterReleaseDrone::WypuscDrona() {
    DronIstnieje = true;
    ChooseDrone();
    blokada += 1;
    startCoroutine(Czaswypuszczenia());
}

Seq CharacterReleaseDrone::Czaswypuszczenia() {
    if (blokada == 1)
        if (FeedbackPlayer* f = DroneDropFeedbacks.get()) f->PlayFeedbacks(DropPlace->transform().position(), 1);
    // Cleared before the wait, so releasesPending does not count a drone that is already out.
    blokada = 0;
    ActiveTime = InitialActiveTime + Profile::get(*services().store, ProfileKeys::DroneTime);
    co_await WaitSeconds{double(ActiveTime)};
    // The release keeps no reference to the flying copy, so it is looked up by tag; an inactive
    // one is left alone.
    Dron = scene().findWithTag("Drone");
    if (GameObject* d = Dron.get(); d && d->activeInHierarchy()) scene().destroy(d);
    DronIstnieje = false;
}

}  // namespace miasto
