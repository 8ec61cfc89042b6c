// A shot fired from a weapon's pool: flies straight at Speed, hurts the first thing with a health
// it meets on its target layers, and switches itself off (back into the pool) on a hit, on any
// solid obstacle, or when its LifeTime is over.
#pragma once

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class PooledProjectile : public Component {
public:
    float Speed = 20;    // units/s
    float LifeTime = 2;  // seconds
    int Damage = 10;
    float InvincibilityDuration = 0.3f;
    LayerMask TargetLayerMask;  // layers hurt; others with a solid collider stop the shot
    Vec3 Direction{0, 0, 1};
    Ref<GameObject> Owner;  // never hit
    float Age = 0;

    void onEnable() override { Age = 0; }
    void update() override;
    void Launch(Vec3 direction, GameObject* owner, int damage, float invincibility, LayerMask targets);

    static void reflect(Reflector<PooledProjectile>& r) {
        r.field(FIELD(Speed))
            .field(FIELD(LifeTime))
            .field(FIELD(Damage))
            .field(FIELD(InvincibilityDuration))
            .field(FIELD(TargetLayerMask))
            .field(FIELD(Direction))
            .field(FIELD(Owner))
            .field(FIELD(Age));
    }
};

}  // namespace miasto
