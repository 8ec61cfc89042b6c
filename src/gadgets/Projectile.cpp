/*
 * Flies a turret's shot and ends it. The target is set from outside before start(), which aims a
 * Single shot once; update() then counts the timer down and moves the shot according to its type.
 * A lost target, a low height, the timer and a touched player all lead to Explosion(), which
 * leaves the effect behind and destroys the object.
 */
#include "gadgets/Projectile.h"

#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace miasto {

void Projectile::start() {
    if (catapult) lockOn = true;
    if (type == TurretType::Single && target)
        transform().setRotation(Quat::lookRotation(target->transform().position() - transform().position()));
}

void Projectile::update() {
    if (!target) {
        Explosion();
        return;
    }
    if (transform().position().y < -0.2f) Explosion();
    float dt = time().deltaTime;
    boomTimer -= dt;
    if (boomTimer < 0) Explosion();
    // The flight goes on in the frame of an explosion; the object goes at the frame's end.
    Vec3 toTarget = target->transform().position() - transform().position();
    switch (type) {
        case TurretType::Dual: {
            // Turns by at most dt * turnSpeed radians. The step below still follows the old
            // heading, because the new rotation is set after it.
            Vec3 forward = Vec3::rotateTowards(transform().forward(), toTarget, dt * turnSpeed, 0);
            transform().translate({0, 0, dt * speed}, Space::Self);
            transform().setRotation(Quat::lookRotation(forward));
            break;
        }
        case TurretType::Catapult:
            if (lockOn) {
                // The launch velocity is set once; clearing lockOn leaves the rest of the arc to
                // the physics body.
                getComponent<Rigidbody>()->setVelocity(
                    CalculateCatapult(target->transform().position(), transform().position(), 1));
                lockOn = false;
            }
            break;
        // Covers twice the distance a Dual shot does at the same speed: with speed 1 and dt 0.02
        // it moves 0.04.
        case TurretType::Single: transform().translate(transform().forward() * (speed * dt * 2), Space::World); break;
        default: break;
    }
}

// Splits the throw into a level part at constant speed and a vertical part that makes up for
// gravity. With d = (3, 2, 4), t = 1 and gravity.y = -10 the result is (3, 7, 4): after one second
// the body has risen 7 - 5 = 2. t must not be 0.
Vec3 Projectile::CalculateCatapult(Vec3 targetPosition, Vec3 origen, float t) const {
    Vec3 d = targetPosition - origen;
    Vec3 h{d.x, 0, d.z};
    Vec3 out = h.normalized() * (h.length() / t);
    out.y = d.y / t + 0.5f * std::fabs(scene().physics().gravity.y) * t;
    return out;
}

void Projectile::Explosion() {
    if (GameObject* fx = explosion.get()) scene().instantiate(*fx, transform().position(), transform().rotation());
    scene().destroy(&gameObject());
}

void Projectile::onTriggerEnter(Collider& other) {
    GameObject& hit = other.gameObject();
    if (!hit.compareTag("Player")) return;
    Vec3 pos = hit.transform().position();
    Vec3 p = pos + (pos - transform().position()).normalized() * knockBack;
    // The push follows the line from shot to player, but the height is always set to 1.
    hit.transform().setPosition({p.x, 1, p.z});
    Explosion();
}

}  // namespace miasto
