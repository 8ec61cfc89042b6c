// The base of a character's abilities. The character runs its abilities' phases each frame:
// early, main and late processing, after each ability's input handling; an ability that is not
// permitted skips its processing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Character;
class InputManager;
class TopDownController;

class CharacterAbility : public Component {
public:
    bool AbilityPermitted = true;      // false skips every phase
    std::string AbilityStartSfx;       // played once when the ability starts
    std::string AbilityInProgressSfx;  // looped while it is in use
    std::string AbilityStopSfx;        // played once when it stops

    virtual void Initialization() {}
    virtual void HandleInput() {}
    virtual void EarlyProcessAbility() {}
    virtual void ProcessAbility() {}
    virtual void LateProcessAbility() {}
    virtual void ResetAbility() {}
    // Animator parameters this ability feeds: registered once, written after the late phase.
    virtual void InitializeAnimatorParameters() {}
    virtual void UpdateAnimator() {}
    virtual void OnDeath() {}
    virtual void OnRespawn() {}
    virtual void Flip() {}
    void PermitAbility(bool permit) { AbilityPermitted = permit; }

    void start() override;

    static void reflect(Reflector<CharacterAbility>& r) {
        r.field(FIELD(AbilityPermitted))
            .field(FIELD(AbilityStartSfx))
            .field(FIELD(AbilityInProgressSfx))
            .field(FIELD(AbilityStopSfx));
    }

protected:
    // Ability sounds go through the scene's sound manager at the character's position.
    void PlayAbilityStartSfx();
    void PlayAbilityUsedSfx();
    void StopAbilityUsedSfx();
    void PlayAbilityStopSfx();
    bool AbilityUsedSfxPlaying() const { return m_usedSfx != 0; }
    // The character's controller, as the controller base; none without a character.
    TopDownController* controller() const;
    void RegisterAnimatorParameter(const std::string& name);
    void UpdateAnimatorBool(std::string_view name, bool value) const;
    void UpdateAnimatorFloat(std::string_view name, float value) const;

    Character* _character = nullptr;
    InputManager* _inputManager = nullptr;
    bool _initialized = false;
    friend class Character;

private:
    uint64_t m_usedSfx = 0;
};

}  // namespace miasto
