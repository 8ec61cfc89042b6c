// A turret's shot: straight (Single), homing (Dual) or thrown on an arc (Catapult). It explodes
// when its timer runs out, when its target is gone or when it falls below the ground, and pushes
// the player it hits away.
#pragma once

#include <array>

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

enum class TurretType { Single = 1, Dual = 2, Catapult = 3 };
inline auto enumNames(TurretType) { return std::array{"Single", "Dual", "Catapult"}; }
inline auto enumValues(TurretType) { return std::array{1, 2, 3}; }
inline void enumKeepsNumbers(TurretType) {}  // any other value aims and fires like Single

class Projectile : public Component {
public:
    TurretType type = TurretType::Single;
    Ref<GameObject> target;  // set by the turret that fires it
    bool lockOn = false;     // a thrown launch is still to come
    float speed = 1;
    float turnSpeed = 1;        // radians per second, homing
    bool catapult = false;      // start with lockOn set
    float knockBack = 0.1f;     // how far a hit pushes the player
    float boomTimer = 1;        // seconds left before it explodes by itself
    Ref<GameObject> explosion;  // effect template made where it explodes

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void Explosion();
    // The launch velocity that carries a body from origen to target in time seconds.
    Vec3 CalculateCatapult(Vec3 targetPosition, Vec3 origen, float time) const;

    static void reflect(Reflector<Projectile>& r) {
        r.field(FIELD(type))
            .field(FIELD(target))
            .field(FIELD(lockOn))
            .field(FIELD(speed))
            .field(FIELD(turnSpeed))
            .field(FIELD(catapult))
            .field(FIELD(knockBack))
            .field(FIELD(boomTimer))
            .field(FIELD(explosion))
            .op(OP(Explosion));
    }
};

}  // namespace miasto
