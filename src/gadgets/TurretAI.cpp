/*
 * Runs a turret from two loops that share currentTarget. The Scanning() coroutine picks the
 * nearest player twice a second; update() turns the head, drops a target that has moved out of
 * range and fires when the cooldown is over. Fire() chooses the muzzle by turret type, and Spawn()
 * makes the flash and the shot and hands the shot its target.
 */
#include "gadgets/TurretAI.h"

#include <limits>

#include "platform/core/Random.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"
#include "platform/scene/Time.h"

namespace miasto {

namespace {
// Rotations this close count as the same (as the idle sweep needs to notice arriving).
bool sameRotation(const Quat& a, const Quat& b) { return Quat::dot(a, b) > 1.0f - 1e-6f; }
}  // namespace

void TurretAI::start() {
    startCoroutine(Scanning());
    if (GameObject* first = gameObject().child(0))
        if (Animator* a = first->getComponent<Animator>()) animator = a;
    randomRot = {0, float(services().random->range(0, 359)), 0};
}

Seq TurretAI::Scanning() {
    co_await WaitSeconds{0};
    for (;;) {
        ScanForTarget();
        co_await WaitSeconds{0.5};
    }
}

// Starting from infinity lets the first player found win, and a later one must be strictly nearer.
// With no player in the sphere currentTarget stays as it was; update() is what clears it.
void TurretAI::ScanForTarget() {
    PhysicsSystem* physics = PhysicsSystem::of(scene());
    if (!physics) return;
    Vec3 here = transform().position();
    float best = std::numeric_limits<float>::infinity();
    for (Collider* c : physics->overlapSphere(here, attackDist)) {
        GameObject& o = c->gameObject();
        if (!o.compareTag("Player")) continue;
        float d = Vec3::distance(here, o.transform().position());
        if (d < best) {
            currentTarget = &o;
            best = d;
        }
    }
}

// The range check comes before the firing check, so a target dropped in this frame is not shot at.
void TurretAI::update() {
    if (GameObject* target = currentTarget.get()) {
        TurnTowards(*target);
        if (Vec3::distance(transform().position(), target->transform().position()) > attackDist)
            currentTarget = nullptr;
    } else {
        IdleTurn();
    }
    // The timer also runs without a target. With shootCoolDown 2 and five idle seconds behind it,
    // the turret fires in the first frame that has a target, then waits the full 2 seconds again.
    timer += time().deltaTime;
    if (timer >= shootCoolDown && currentTarget) {
        timer = 0;
        if (Animator* a = animator.get()) a->SetTrigger("Fire");
        Fire(*currentTarget);
    }
}

// The height difference is dropped so that the head stays level. A Single turret snaps to the
// target; the other types turn by at most loockSpeed degrees per second.
void TurretAI::TurnTowards(GameObject& target) {
    Transform& head = turreyHead->transform();
    Vec3 d = target.transform().position() - head.position();
    Vec3 flat{d.x, 0, d.z};
    if (turretType == TurretType::Single)
        head.setForward(flat);
    else
        head.setRotation(Quat::rotateTowards(head.rotation(), Quat::lookRotation(flat), loockSpeed * time().deltaTime));
}

// Turns at a fifth of loockSpeed, so 50 gives 10 degrees per second, and draws a new whole-degree
// heading once the old one is reached.
void TurretAI::IdleTurn() {
    Transform& head = turreyHead->transform();
    Quat goal = Quat::euler(randomRot);
    if (!sameRotation(head.rotation(), goal))
        head.setRotation(Quat::rotateTowards(head.rotation(), goal, loockSpeed * time().deltaTime * 0.2f));
    else
        randomRot = {0, float(services().random->range(0, 359)), 0};
}

void TurretAI::Fire(GameObject& target) {
    switch (turretType) {
        case TurretType::Catapult:
            lockOnPos = &target;
            Spawn(*muzzleMain, lockOnPos.get());
            break;
        case TurretType::Dual:
            // shootLeft starts true, so unless the scene changes it the first shot leaves
            // muzzleMain, the second muzzleSub, and so on.
            Spawn(shootLeft ? *muzzleMain : *muzzleSub, &target);
            shootLeft = !shootLeft;
            break;
        default: Spawn(*muzzleMain, &target); break;
    }
}

// The flash is optional, but bullet must be set. A template without a Projectile is still spawned,
// just without a target.
void TurretAI::Spawn(GameObject& muzzle, GameObject* aimAt) {
    Vec3 p = muzzle.transform().position();
    Quat q = muzzle.transform().rotation();
    if (GameObject* fx = muzzleEff.get()) scene().instantiate(*fx, p, q);
    GameObject* shot = scene().instantiate(*bullet, p, q);
    // The copy starts before its first step, so it already knows what to fly at.
    if (Projectile* projectile = shot->getComponent<Projectile>()) projectile->target = aimAt;
}

}  // namespace miasto
