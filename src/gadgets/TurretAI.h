// A stationary gun: twice a second it looks for the nearest "Player" within attackDist, turns its
// head towards it and fires a projectile at it every shootCoolDown seconds; with nobody in range
// the head sweeps slowly between random headings. A Dual turret fires from its two muzzles in
// turn; a Catapult lobs its shots.
#pragma once

#include "gadgets/Projectile.h"
#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Seq.h"

namespace miasto {

class TurretAI : public Component {
public:
    Ref<GameObject> currentTarget;
    Ref<GameObject> turreyHead;  // the turning head
    float attackDist = 10;
    float attackDamage = 0;   // kept for the scenes; nothing reads it
    float shootCoolDown = 0;  // seconds between shots
    float timer = 0;          // since the last shot
    float loockSpeed = 0;     // degrees per second towards a target, a fifth of it idle
    Vec3 randomRot;           // the idle heading (0, y, 0)
    Ref<Animator> animator;   // on the first child; "Fire" on every shot
    TurretType turretType = TurretType::Single;
    Ref<GameObject> muzzleMain;  // Single and Catapult, and a Dual's left
    Ref<GameObject> muzzleSub;   // a Dual's right
    Ref<GameObject> muzzleEff;   // flash template
    Ref<GameObject> bullet;      // projectile template
    bool shootLeft = true;
    Ref<GameObject> lockOnPos;  // Catapult: the target at the last shot

    void start() override;
    void update() override;

    void ScanForTarget();

    static void reflect(Reflector<TurretAI>& r) {
        r.field(FIELD(currentTarget))
            .field(FIELD(turreyHead))
            .field(FIELD(attackDist))
            .field(FIELD(attackDamage))
            .field(FIELD(shootCoolDown))
            .field(FIELD(timer))
            .field(FIELD(loockSpeed))
            .field(FIELD(randomRot))
            .field(FIELD(animator))
            .field(FIELD(turretType))
            .field(FIELD(muzzleMain))
            .field(FIELD(muzzleSub))
            .field(FIELD(muzzleEff))
            .field(FIELD(bullet))
            .field(FIELD(shootLeft))
            .field(FIELD(lockOnPos))
            .op(OP(ScanForTarget));
    }

private:
    Seq Scanning();
    void TurnTowards(GameObject& target);
    void IdleTurn();
    void Fire(GameObject& target);
    void Spawn(GameObject& muzzle, GameObject* aimAt);
};

}  // namespace miasto
