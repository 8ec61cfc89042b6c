// The drone companion's character: a lean character that gathers the abilities, controller,
// health, AI brain and orientation on its object, keeps its own movement and condition states,
// runs the abilities' early, main and late phases every frame, feeds its animator, binds itself
// to an input manager by player id, and can be respawned, reset and disabled.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/framework/Character.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class AIBrain;
class Animator;
class CharacterAbility;
class Health;
class InputManager;
class TopDownController;

enum class CharacterDimensions { Type2D, Type3D };
inline auto enumNames(CharacterDimensions) { return std::array{"Type2D", "Type3D"}; }
enum class SpawnFacingDirections { Default, Left, Right, Up, Down };
inline auto enumNames(SpawnFacingDirections) { return std::array{"Default", "Left", "Right", "Up", "Down"}; }
enum class FacingDirections { Left, Right, Forwards, Backwards };
inline auto enumNames(FacingDirections) { return std::array{"Left", "Right", "Forwards", "Backwards"}; }

// A state change of a drone, announced on the event bus when the drone sends state events.
struct DroneStateChangeEvent {
    GameObject* drone = nullptr;
    bool condition = false;  // the condition state changed, else the movement state
    int newState = 0;
};

class CharacterDrone : public Component {
public:
    CharacterDimensions CharacterDimension = CharacterDimensions::Type2D;
    CharacterTypes CharacterType = CharacterTypes::AI;
    std::string PlayerID;
    bool CharacterState = false;  // a fresh state record exists (made by Initialization)
    SpawnFacingDirections DirectionOnSpawn = SpawnFacingDirections::Default;
    Ref<Animator> CharacterAnimator;
    bool UseDefaultAnimator = true;
    Ref<GameObject> CharacterModel;
    Color DamageColor = Color::red();  // kept for the scenes; nothing reads it
    float DamageDuration = 0;          // kept for the scenes; nothing reads it
    bool SendStateChangeEvents = true;
    bool SendStateUpdateEvents = true;
    MovementStates MovementState = MovementStates::Idle;
    CharacterStates ConditionState = CharacterStates::Normal;
    Ref<InputManager> LinkedInputManager;
    Ref<Animator> _animator;
    std::vector<std::string> _animatorParameters;
    Ref<CharacterAbility> Orientation2D, Orientation3D;
    Ref<GameObject> CameraTarget;
    bool OptimizeForMobile = true;
    std::vector<Ref<CharacterAbility>> _characterAbilities;
    Ref<Health> _health;
    bool _spawnDirectionForced = false;
    Ref<TopDownController> _controller;
    Ref<AIBrain> _aiBrain;

    void awake() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    virtual void Initialization();
    virtual void InitializeAnimatorParameters();
    virtual void GetInputManager();
    virtual void SetPlayerID(const std::string& newPlayerID);
    virtual void EveryFrame();
    virtual void EarlyProcessAbilities();
    virtual void ProcessAbilities();
    virtual void LateProcessAbilities();
    virtual void UpdateAnimators();
    virtual void RespawnAt(GameObject* spawnPoint, FacingDirections facingDirection);
    virtual void FlipAllAbilities();
    virtual void Disable();
    virtual void Reset();
    virtual void OnRevive();
    virtual void OnDeath() {}
    virtual void OnHit() {}

    void ChangeMovementState(MovementStates s);
    void ChangeConditionState(CharacterStates s);

    static void reflect(Reflector<CharacterDrone>& r);

private:
    std::vector<CharacterAbility*> liveAbilities() const;
    bool hasParameter(const std::string& name) const;
    int m_reviveId = 0, m_deathId = 0, m_hitId = 0;
    Ref<Health> m_subscribed;
};

}  // namespace miasto
