// The base of a character's abilities. The character runs its abilities' phases each frame:
// early, main and late processing, after each ability's input handling; an ability that is not
// permitted skips its processing.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Character;
class InputManager;

class CharacterAbility : public Component {
public:
    bool AbilityPermitted = true;  // false skips every phase

    virtual void Initialization() {}
    virtual void HandleInput() {}
    virtual void EarlyProcessAbility() {}
    virtual void ProcessAbility() {}
    virtual void LateProcessAbility() {}
    virtual void ResetAbility() {}
    void PermitAbility(bool permit) { AbilityPermitted = permit; }

    void start() override;

    static void reflect(Reflector<CharacterAbility>& r) { r.field(FIELD(AbilityPermitted)); }

protected:
    Character* _character = nullptr;
    InputManager* _inputManager = nullptr;
    bool _initialized = false;
    friend class Character;
};

}  // namespace miasto
