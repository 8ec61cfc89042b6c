// A character: the player on foot, an AI figure, a car, a drone. It owns its abilities (on the same
// object or below it) and runs their phases once per frame, and keeps the movement and condition
// states that abilities read and write.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CharacterAbility;
class InputManager;

enum class CharacterTypes { Player, AI };
inline auto enumNames(CharacterTypes) { return std::array{"Player", "AI"}; }

enum class MovementStates { Null, Idle, Walking, Running, Crouching, Crawling, Jumping, Falling, Dashing, Driving };
inline auto enumNames(MovementStates) {
    return std::array{"Null",     "Idle",    "Walking", "Running", "Crouching",
                      "Crawling", "Jumping", "Falling", "Dashing", "Driving"};
}

enum class CharacterStates { Normal, ControlledMovement, Frozen, Paused, Dead, Stunned };
inline auto enumNames(CharacterStates) {
    return std::array{"Normal", "ControlledMovement", "Frozen", "Paused", "Dead", "Stunned"};
}

class Character : public Component {
public:
    std::string PlayerID = "Player1";  // which input manager drives this character
    CharacterTypes CharacterType = CharacterTypes::Player;
    Ref<GameObject> CharacterModel;        // the visible figure
    Ref<Animator> CharacterAnimator;       // animator of the model, when set
    Ref<InputManager> LinkedInputManager;  // found by PlayerID at start when left empty
    MovementStates MovementState = MovementStates::Idle;
    CharacterStates ConditionState = CharacterStates::Normal;

    void awake() override;
    void start() override;
    void update() override;

    // Abilities found at start on this object and below it, in order.
    std::vector<CharacterAbility*> abilities() const;
    template <class T> T* FindAbility() const {
        for (CharacterAbility* a : abilities())
            if (T* t = dynamic_cast<T*>(a)) return t;
        return nullptr;
    }
    void RefreshAbilities();
    void Freeze() { ConditionState = CharacterStates::Frozen; }
    void UnFreeze() { ConditionState = CharacterStates::Normal; }
    void SetInputManager(InputManager* manager);
    void Reset();
    // Binds the input manager that carries this player id (the car a player gets into).
    void SetPlayerID(const std::string& newPlayerID);
    // Animator parameters the abilities registered; writes to any other are skipped.
    void RegisterAnimatorParameter(const std::string& name) { m_animatorParameters.insert(name); }
    bool HasAnimatorParameter(std::string_view name) const {
        return m_animatorParameters.find(name) != m_animatorParameters.end();
    }

    static void reflect(Reflector<Character>& r) {
        r.field(FIELD(PlayerID))
            .field(FIELD(CharacterType))
            .field(FIELD(CharacterModel))
            .field(FIELD(CharacterAnimator))
            .field(FIELD(LinkedInputManager))
            .field(FIELD(MovementState))
            .field(FIELD(ConditionState))
            .op(OP(Freeze))
            .op(OP(UnFreeze));
    }

private:
    std::vector<Ref<CharacterAbility>> m_abilities;  // read as none once an ability is destroyed
    std::set<std::string, std::less<>> m_animatorParameters;
};

}  // namespace miasto
