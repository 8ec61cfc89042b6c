/*
 * Each frame works out a goal point beside the target, moves towards it at limited speed and then
 * turns; without an active target the drone stays put while its rotors go on turning.
 */
#include "gadgets/DroneHover.h"

#include <cmath>

#include "platform/scene/Scene.h"

namespace miasto {

void DroneHover::update() {
    const float dt = time().deltaTime;
    if (!Target) Target = scene().find("PlayerA");
    Vec3 p = transform().position();
    if (GameObject* t = Target.get(); t && t->activeInHierarchy()) {
        const Vec3 feet = t->transform().position();
        Vec3 flat{p.x - feet.x, 0, p.z - feet.z};
        // Right above or below the player there is no direction to normalize, so a fixed one is
        // taken.
        if (flat.sqrLength() < 1e-6f) flat = Vec3::right();
        const Vec3 goal = feet + flat.normalized() * Distance +
            Vec3{0, Height + BobAmplitude * std::sin(float(time().time) * 2.5f), 0};
        // At Speed 6 and a 0.02 s frame the step is at most 0.12 units.
        p = Vec3::moveTowards(p, goal, Speed * dt);
        transform().setPosition(p);
        Vec3 look = FaceTargetHeading ? t->transform().forward() : feet - p;
        look.y = 0;
        if (look.sqrLength() > 1e-4f) transform().setRotation(Quat::lookRotation(look.normalized()));
    }
    if (GameObject* r = Rotors.get()) r->transform().rotate(Vec3{0, SpinSpeed * dt, 0});
}

}  // namespace miasto
