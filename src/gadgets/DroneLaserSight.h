// The drone weapon's laser sight: a thin beam from the muzzle along the weapon's forward to the
// first solid thing it hits (or LaserMaxDistance on), shown while the player holds no weapon of their
// own. Without a weapon on its object it warns once and aims from its own object.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/framework/CharacterHandleWeapon.h"
#include "platform/framework/Weapon.h"
#include "platform/render/components/LineRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class DroneLaserSight : public Component {
public:
    Vec3 RaycastOriginOffset;  // kept for the scenes; the beam does not use it
    Vec3 LaserOriginOffset;    // start of the beam, in the weapon's turned frame
    float LaserMaxDistance = 50;
    LayerMask LaserCollisionMask = LayerMask::none();  // what stops the beam
    Vec2 LaserWidth{0.05f, 0.05f};                     // start and end width
    std::string LaserMaterial;
    Ref<Weapon> _weapon;
    Ref<LineRenderer> _line;
    bool _hit = false;           // the last ray found something
    Vec3 _origin, _destination;  // the beam's ends last frame
    Vec3 _laserOffset;
    Ref<CharacterHandleWeapon> _characterHandleWeapon;
    Ref<GameObject> player;

    void start() override { Initialization(); }
    virtual void Initialization();
    void update() override;
    virtual void ShootLaser();
    virtual void LaserActive(bool status);

    static void reflect(Reflector<DroneLaserSight>& r) {
        r.field(FIELD(RaycastOriginOffset))
            .field(FIELD(LaserOriginOffset))
            .field(FIELD(LaserMaxDistance))
            .field(FIELD(LaserCollisionMask))
            .field(FIELD(LaserWidth))
            .field(FIELD(LaserMaterial))
            .field(FIELD(_weapon))
            .field(FIELD(_line))
            .field(FIELD(_hit))
            .field(FIELD(_origin))
            .field(FIELD(_destination))
            .field(FIELD(_laserOffset))
            .field(FIELD(_characterHandleWeapon))
            .field(FIELD(player))
            .op(OP(LaserActive));
    }
};

}  // namespace miasto
