// An ability that lets a gadget out for a while (the drone, the shield): what the gadget buttons
// of the inventory screen ask of it.
#pragma once

#include "platform/framework/CharacterAbility.h"

namespace miasto {

class GadgetRelease : public CharacterAbility {
public:
    // Releases requested and not yet started; 0 when a new release may start.
    virtual int releasesPending() const = 0;
    // Seconds the gadget stays out, as last worked out.
    virtual int activeSeconds() const = 0;
    virtual void release() = 0;
    // The gadget a release would let out, or none.
    virtual GameObject* chosenGadget() const = 0;
};

}  // namespace miasto
