// The framework's own AI actions, for brains written in scenes.
#pragma once

#include "platform/core/Math.h"
#include "platform/framework/AIAction.h"

namespace miasto {

class CharacterMovement;

// Stands by: a state that only waits for its transitions.
class AIActionDoNothing : public AIAction {};

// Walks straight at the brain's target over the ground plane; an axis closer than
// MinimumDistance gets no input. The input is the distance itself: the walking movement limits it.
class AIActionMoveTowardsTarget3D : public AIAction {
public:
    float MinimumDistance = 1;  // units, per axis

    void Initialization() override;
    void PerformAction() override;
    void OnExitState() override;

    static void reflect(Reflector<AIActionMoveTowardsTarget3D>& r) { r.field(FIELD(MinimumDistance)); }

private:
    Ref<CharacterMovement> m_movement;
};

}  // namespace miasto

namespace miasto {

class CharacterPathfinder3D;
class CharacterHandleWeapon;

// Hands the brain's target to the character's path follower, which walks the mesh to it; a new
// target gets a new path at once. Without a target the follower stops.
class AIActionPathfinderToTarget3D : public AIAction {
public:
    void Initialization() override;
    void PerformAction() override;
    void OnExitState() override;

private:
    Ref<CharacterPathfinder3D> m_pathfinder;
    Ref<CharacterMovement> m_movement;
};

// Aims the held weapon at the brain's target and keeps the trigger down while the state runs.
class AIActionShoot3D : public AIAction {
public:
    bool AimAtTarget = true;
    Vec3 ShootOffset;  // added to the target's position when aiming

    void Initialization() override;
    void PerformAction() override;
    void OnExitState() override;

    static void reflect(Reflector<AIActionShoot3D>& r) { r.field(FIELD(AimAtTarget)).field(FIELD(ShootOffset)); }

private:
    Ref<CharacterHandleWeapon> m_weapon;
};

}  // namespace miasto
