/*
 * Moves a shot by casting a ray along each frame's step before taking it. Launch sets the flight
 * and update carries it on until a hit or the end of LifeTime deactivates the object.
 */
#include "platform/framework/PooledProjectile.h"

#include "platform/framework/Health.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"

namespace miasto {

void PooledProjectile::Launch(Vec3 direction, GameObject* owner, int damage, float invincibility, LayerMask targets) {
    // Unit length, so that Speed alone sets the distance covered.
    Direction = direction.normalized();
    Owner = owner;
    Damage = damage;
    InvincibilityDuration = invincibility;
    TargetLayerMask = targets;
    Age = 0;
}

void PooledProjectile::update() {
    const float dt = time().deltaTime;
    Age += dt;
    const Vec3 step = Direction * (Speed * dt);
    const float length = step.length();
    if (PhysicsSystem* physics = PhysicsSystem::of(scene()); physics && length > 0) {
        // The ray covers the whole step, so thin obstacles are not skipped: at speed 20 and 0.05 s
        // it is 1 unit long.
        if (auto hit =
                physics->raycast(transform().position(), Direction, length, LayerMask::all(), false, Owner.get())) {
            GameObject* other = hit->gameObject();
            if (other && TargetLayerMask.contains(other->layer()))
                if (Health* h = other->getComponentInParent<Health>())
                    h->Damage(Damage, Owner.get(), 0.2f, InvincibilityDuration);
            transform().setPosition(hit->point);
            gameObject().setActive(false);
            return;
        }
    }
    transform().setPosition(transform().position() + step);
    if (Age >= LifeTime) gameObject().setActive(false);
}

}  // namespace miasto
