/*
 * Collects the drone's components once in awake and then drives them: each update runs the
 * abilities through three phases and pushes controller and state values to the animator. The
 * movement and condition states live here, and their change methods announce them on the event bus
 * when SendStateChangeEvents is set. Health events are subscribed in onEnable, which relies on
 * Initialization having filled _health. RespawnAt switches the parts back on and resets them in
 * one go.
 */
#include "gadgets/CharacterDrone.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/engine/EventBus.h"
#include "platform/framework/AIBrain.h"
#include "platform/framework/CharacterAbility.h"
#include "platform/framework/CharacterOrientation3D.h"
#include "platform/framework/FeedbackPlayer.h"
#include "platform/framework/Health.h"
#include "platform/framework/InputManager.h"
#include "platform/framework/TopDownController.h"
#include "platform/framework/TopDownController3D.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Collider.h"
#include "platform/scene/ReflectionImpl.h"
#include "platform/scene/Scene.h"

namespace miasto {

void CharacterDrone::reflect(Reflector<CharacterDrone>& r) {
    r.field(FIELD(CharacterDimension))
        .field(FIELD(CharacterType))
        .field(FIELD(PlayerID))
        .field(FIELD(CharacterState))
        .field(FIELD(DirectionOnSpawn))
        .field(FIELD(CharacterAnimator))
        .field(FIELD(UseDefaultAnimator))
        .field(FIELD(CharacterModel))
        .field(FIELD(DamageColor))
        .field(FIELD(DamageDuration))
        .field(FIELD(SendStateChangeEvents))
        .field(FIELD(SendStateUpdateEvents))
        .field(FIELD(MovementState))
        .field(FIELD(ConditionState))
        .field(FIELD(LinkedInputManager))
        .field(FIELD(_animator))
        .field(FIELD(_animatorParameters))
        .field(FIELD(Orientation2D))
        .field(FIELD(Orientation3D))
        .field(FIELD(CameraTarget))
        .field(FIELD(OptimizeForMobile))
        .field(FIELD(_characterAbilities))
        .field(FIELD(_health))
        .field(FIELD(_spawnDirectionForced))
        .field(FIELD(_controller))
        .field(FIELD(_aiBrain))
        .op(OP(FlipAllAbilities))
        .op(OP(Disable))
        .op(OP(Reset));
}

void CharacterDrone::awake() { Initialization(); }

void CharacterDrone::Initialization() {
    // The 3D test comes second and wins when both controllers are there.
    if (gameObject().getComponentByTypeName("TopDownController2D")) CharacterDimension = CharacterDimensions::Type2D;
    if (getComponent<TopDownController3D>()) CharacterDimension = CharacterDimensions::Type3D;
    MovementState = MovementStates::Idle;
    ConditionState = CharacterStates::Normal;
    GetInputManager();
    CharacterState = true;
    // The list is a snapshot and is emptied first, so a second Initialization does not enter an
    // ability twice; one added to the object later is not run until the list is filled again.
    _characterAbilities.clear();
    for (CharacterAbility* a : gameObject().getComponents<CharacterAbility>()) _characterAbilities.push_back(a);
    _controller = getComponent<TopDownController>();
    _health = getComponent<Health>();
    _aiBrain = getComponent<AIBrain>();
    Orientation2D = dynamic_cast<CharacterAbility*>(gameObject().getComponentByTypeName("CharacterOrientation2D"));
    Orientation3D = getComponent<CharacterOrientation3D>();
    _animator = CharacterAnimator ? CharacterAnimator.get() : getComponent<Animator>();
    if (_animator) InitializeAnimatorParameters();
    GameObject* target = CameraTarget.get();
    if (!target) {
        target = scene().createObject("CameraTarget");
        CameraTarget = target;
    }
    // An assigned target is moved under the drone and renamed too. Parenting comes before the
    // local position, which is then zero relative to the drone.
    target->setParent(&gameObject());
    target->transform().setLocalPosition({});
    target->setName("CameraTarget");
    InputManager* im = LinkedInputManager.get();
    if (im && OptimizeForMobile && im->IsMobile)
        if (Component* cone = gameObject().getComponentByTypeName("ConeOfVision2D")) cone->setEnabled(false);
}

// Keeps just those of the listed names that the animator defines; UpdateAnimators checks this list
// before each write of its own. Parameters added to the animator afterwards need another call.
void CharacterDrone::InitializeAnimatorParameters() {
    Animator* a = _animator.get();
    if (!a) return;
    _animatorParameters.clear();
    for (const char* name : {"Grounded", "xSpeed", "ySpeed", "zSpeed", "Idle", "Alive"})
        if (a->parameters.values.count(name)) _animatorParameters.push_back(name);
}

bool CharacterDrone::hasParameter(const std::string& name) const {
    return std::find(_animatorParameters.begin(), _animatorParameters.end(), name) != _animatorParameters.end();
}

// With an empty id the current link stays as it is, so one assigned in the scene survives
// Initialization. With an id the link is cleared first and ends null when no manager matches.
void CharacterDrone::GetInputManager() {
    if (PlayerID.empty()) return;
    LinkedInputManager = nullptr;
    for (InputManager* m : scene().findObjectsOfType<InputManager>())
        if (m->PlayerID == PlayerID) LinkedInputManager = m;  // the last match wins
}

void CharacterDrone::SetPlayerID(const std::string& newPlayerID) {
    PlayerID = newPlayerID;
    GetInputManager();
}

void CharacterDrone::update() { EveryFrame(); }

// Each phase asks liveAbilities anew, so an ability disabled in the early phase is already left
// out of the main one. The animator comes last and sees this frame's results.
void CharacterDrone::EveryFrame() {
    EarlyProcessAbilities();
    ProcessAbilities();
    LateProcessAbilities();
    UpdateAnimators();
}

// Empty references and abilities that are disabled or not yet started are dropped. The raw
// pointers are meant for use within one phase and should not be stored.
std::vector<CharacterAbility*> CharacterDrone::liveAbilities() const {
    std::vector<CharacterAbility*> out;
    for (const Ref<CharacterAbility>& r : _characterAbilities)
        if (CharacterAbility* a = r.get(); a && a->enabled() && a->started()) out.push_back(a);
    return out;
}

void CharacterDrone::EarlyProcessAbilities() {
    for (CharacterAbility* a : liveAbilities())
        scene().guarded(*a, "EarlyProcessAbility", [&] {
            a->HandleInput();
            a->EarlyProcessAbility();
        });
}

void CharacterDrone::ProcessAbilities() {
    for (CharacterAbility* a : liveAbilities()) scene().guarded(*a, "ProcessAbility", [&] { a->ProcessAbility(); });
}

void CharacterDrone::LateProcessAbilities() {
    for (CharacterAbility* a : liveAbilities())
        scene().guarded(*a, "LateProcessAbility", [&] { a->LateProcessAbility(); });
}

void CharacterDrone::UpdateAnimators() {
    Animator* a = _animator.get();
    if (!UseDefaultAnimator || !a) return;
    TopDownController* c = _controller.get();
    // Without a controller the speeds go out as zero and Grounded as false, instead of keeping old
    // values.
    const Vec3 movement = c ? c->CurrentMovement : Vec3{};
    if (hasParameter("Grounded")) a->SetBool("Grounded", c && c->Grounded);
    if (hasParameter("Alive")) a->SetBool("Alive", ConditionState != CharacterStates::Dead);
    if (hasParameter("xSpeed")) a->SetFloat("xSpeed", movement.x);
    if (hasParameter("ySpeed")) a->SetFloat("ySpeed", movement.y);
    if (hasParameter("zSpeed")) a->SetFloat("zSpeed", movement.z);
    if (hasParameter("Idle")) a->SetBool("Idle", MovementState == MovementStates::Idle);
    // Runs after the writes above, so an ability that sets the same parameter has the last word.
    // The early return at the top skips this step too.
    for (CharacterAbility* ab : liveAbilities()) scene().guarded(*ab, "UpdateAnimator", [&] { ab->UpdateAnimator(); });
}

// The state is stored before the event goes out, so a listener that reads the drone sees the new
// one. Setting the same state again sends the event again.
void CharacterDrone::ChangeMovementState(MovementStates s) {
    MovementState = s;
    if (SendStateChangeEvents)
        if (EventBus* bus = services().events) bus->trigger(DroneStateChangeEvent{&gameObject(), false, int(s)});
}

// The flag is true here: newState carries a CharacterStates number, and a listener must test the
// flag before casting it back.
void CharacterDrone::ChangeConditionState(CharacterStates s) {
    ConditionState = s;
    if (SendStateChangeEvents)
        if (EventBus* bus = services().events) bus->trigger(DroneStateChangeEvent{&gameObject(), true, int(s)});
}

// The object is activated first, and the move to spawnPoint, which must not be null, comes last,
// so the resets run while the drone is still at its old position.
void CharacterDrone::RespawnAt(GameObject* spawnPoint, FacingDirections) {
    if (!gameObject().activeInHierarchy()) gameObject().setActive(true);
    ChangeConditionState(CharacterStates::Normal);
    if (Component* c2 = gameObject().getComponentByTypeName("Collider2D")) c2->setEnabled(true);
    if (Collider* c = getComponent<Collider>()) c->setEnabled(true);
    if (TopDownController* c = _controller.get()) {
        c->setEnabled(true);
        c->CollisionsOn();
        c->Reset();
    }
    if (Rigidbody* body = getComponent<Rigidbody>()) body->setVelocity({});
    Reset();
    if (Health* h = _health.get()) {
        h->ResetHealthToMaxHealth();
        h->Revive();
    }
    if (AIBrain* brain = _aiBrain.get()) brain->setEnabled(true);
    transform().setPosition(spawnPoint->transform().position());
}

// Does not ask whether an ability has started, unlike liveAbilities, so one that is enabled but
// not yet started is reset as well.
void CharacterDrone::Reset() {
    _spawnDirectionForced = false;
    for (const Ref<CharacterAbility>& r : _characterAbilities)
        if (CharacterAbility* a = r.get(); a && a->enabled()) a->ResetAbility();
}

void CharacterDrone::FlipAllAbilities() {
    for (const Ref<CharacterAbility>& r : _characterAbilities)
        if (CharacterAbility* a = r.get(); a && a->enabled()) a->Flip();
}

void CharacterDrone::Disable() {
    setEnabled(false);
    if (TopDownController* c = _controller.get()) c->setEnabled(false);
}

void CharacterDrone::OnRevive() {
    if (AIBrain* brain = _aiBrain.get()) brain->setEnabled(true);
}

void CharacterDrone::onEnable() {
    Health* h = _health.get();
    if (!h) return;
    // Remembers the very Health subscribed to, so onDisable takes the ids off that one even if
    // _health has been changed in between.
    m_subscribed = h;
    m_reviveId = h->OnRevive.add(handle(), [this] { OnRevive(); });
    m_deathId = h->OnDeath.add(handle(), [this] { OnDeath(); });
    m_hitId = h->OnHit.add(handle(), [this] { OnHit(); });
}

void CharacterDrone::onDisable() {
    Health* h = m_subscribed.get();
    if (!h) return;
    h->OnRevive.remove(m_reviveId);
    h->OnDeath.remove(m_deathId);
    h->OnHit.remove(m_hitId);
    m_subscribed = nullptr;
}

}  // namespace miasto
