#include "gadgets/DroneLaserSight.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Scene.h"

namespace miasto {

void DroneLaserSight::Initialization() {
    _weapon = getComponent<Weapon>();
    if (!_weapon)
        logging::warning(describe() +
                         ": the laser sight has no weapon; place it on an object with a Weapon component "
                         "(the beam starts from this object meanwhile)");
    LineRenderer* line = gameObject().addComponent<LineRenderer>();
    line->castShadows = false;
    line->receiveShadows = true;
    line->startWidth = LaserWidth.x;
    line->endWidth = LaserWidth.y;
    if (!LaserMaterial.empty()) line->materials = {LaserMaterial};
    line->setPositionCount(2);
    _line = line;
}

void DroneLaserSight::update() {
    player = scene().findWithTag("Player");
    _characterHandleWeapon = player ? player->getComponent<CharacterHandleWeapon>() : nullptr;
    // No player, or a player (a car) without weapon handling, holds no weapon either.
    if (CharacterHandleWeapon* h = _characterHandleWeapon.get(); h && h->HoldsOwnWeapon()) {
        LaserActive(false);
        return;
    }
    LaserActive(true);
    ShootLaser();
}

void DroneLaserSight::ShootLaser() {
    // The weapon is on this object; without one the object's own transform stands in.
    const Transform& w = _weapon ? _weapon->transform() : transform();
    _laserOffset = LaserOriginOffset;
    Vec3 pivot = w.position();
    _origin = pivot + w.rotation() * ((pivot + _laserOffset) - pivot);
    Vec3 forward = w.forward();
    std::optional<RaycastInfo> hit;
    if (PhysicsSystem* physics = PhysicsSystem::of(scene()))
        // Trigger volumes (door zones, shop counters, gates) are invisible: the beam goes through.
        hit = physics->raycast(_origin, forward, LaserMaxDistance, LaserCollisionMask, false);
    _hit = hit.has_value();
    _destination = _hit ? hit->point : _origin + forward * LaserMaxDistance;
    _line->setPosition(0, _origin);
    _line->setPosition(1, _destination);
}

void DroneLaserSight::LaserActive(bool status) { _line->setEnabled(status); }

}  // namespace miasto
