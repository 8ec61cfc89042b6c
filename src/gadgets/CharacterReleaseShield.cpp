/*
 * A release picks the shield from the profile, sets the walking speed and starts a coroutine that
 * switches the shield on, waits and undoes both. The shields are existing objects toggled with
 * setActive, so nothing is created or destroyed. _characterMovement must be set, as both ends of a
 * release use it.
 */
#include "gadgets/CharacterReleaseShield.h"

#include "platform/core/Log.h"
#include "platform/framework/CharacterMovement.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/InputManager.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Seq.h"
#include "platform/store/SettingsStore.h"
#include "profile/ProfileKeys.h"

namespace miasto {

void CharacterReleaseShield::reflect(Reflector<CharacterReleaseShield>& r) {
    r.field(FIELD(_characterMovement))
        .field(FIELD(_RealShields))
        .field(FIELD(InitialActiveTime))
        .field(FIELD(ActiveTime))
        .field(FIELD(currentObject))
        .field(FIELD(blokada))
        .field(FIELD(ShieldIstnieje))
        .field(FIELD(numerShielda))
        .field(FIELD(ShieldFeedbacks))
        .op(OP(WypuscShielda));
}

void CharacterReleaseShield::ChooseShield(bool fromProfile) {
    if (fromProfile) numerShielda = Profile::get(*services().store, ProfileKeys::NumerShielda);
    // Shop index 4 is entry 0 and 5 is entry 1; an unset 0 also means entry 0. A stored 2 gives
    // -2, which is out of range and falls back to the first.
    int index = numerShielda == 0 ? 0 : numerShielda - 4;
    if (index < 0 || index >= int(_RealShields.size())) {
        logging::warning("CharacterReleaseShield: stored shield " + std::to_string(numerShielda) +
                         " is not among the " + std::to_string(_RealShields.size()) +
                         " shields; the first one is used");
        index = 0;
    }
    currentObject = _RealShields.empty() ? nullptr : _RealShields[size_t(index)].get();
}

void CharacterReleaseShield::Initialization() {
    ChooseShield(true);
    ActiveTime = InitialActiveTime + Profile::get(*services().store, ProfileKeys::DroneTime);
}

void CharacterReleaseShield::WypuscShielda() {
    ShieldIstnieje = true;
    ChooseShield(true);
    blokada += 1;
    _characterMovement->MovementSpeed = 6.0f;
    startCoroutine(Czaswypuszczenia());
}

Seq CharacterReleaseShield::Czaswypuszczenia() {
    if (blokada == 1)
        if (GameObject* s = currentObject.get()) s->setActive(true);
    blokada = 0;
    ActiveTime = InitialActiveTime + Profile::get(*services().store, ProfileKeys::DroneTime);
    co_await WaitSeconds{double(ActiveTime)};
    // Works currentObject out again from numerShielda without reading the profile, so a shield
    // chosen in the profile during the wait does not by itself change which one is switched off.
    ChooseShield(false);
    if (GameObject* s = currentObject.get()) s->setActive(false);
    _characterMovement->ResetSpeed();
    ShieldIstnieje = false;
}

}  // namespace miasto
