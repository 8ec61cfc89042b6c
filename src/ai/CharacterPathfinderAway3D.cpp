/*
 * Steers a character along a path of corners from the navigation mesh. SetNewDestination stores
 * the target and has DeterminePath fill Waypoints; each update then advances NextWaypointIndex,
 * measures the distance to that corner and hands CharacterMovement a direction. The order in
 * update matters: an index past the end is turned into -1 before the later steps read Waypoints
 * with it.
 */
#include "ai/CharacterPathfinderAway3D.h"

#include "platform/framework/CharacterMovement.h"
#include "platform/framework/TopDownController.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/Scene.h"

namespace miasto {

void CharacterPathfinderAway3D::awake() {
    _topDownController = getComponent<TopDownController>();
    _characterMovement = getComponent<CharacterMovement>();
    if (NavSystem* nav = NavSystem::of(scene())) nav->mesh();  // baked while the scene loads
}

void CharacterPathfinderAway3D::SetNewDestination(GameObject* destinationTransform) {
    Target = destinationTransform;
    if (destinationTransform) DeterminePath(transform().position(), destinationTransform->transform().position());
}

void CharacterPathfinderAway3D::DeterminePath(Vec3 startingPosition, Vec3 targetPosition) {
    NextWaypointIndex = 0;
    NavSystem* nav = NavSystem::of(scene());
    if (!nav || !nav->mesh().findPath(startingPosition, targetPosition, Waypoints, m_pathMemo)) Waypoints.clear();
    // Corner 0 is the start, so steering begins at corner 1. A shorter path leaves the index at 0,
    // for which MoveController sends no movement.
    if (Waypoints.size() > 1) NextWaypointIndex = 1;
}

void CharacterPathfinderAway3D::update() {
    if (!Target.get()) return;
    DrawDebugPath();
    DetermineNextWaypoint();
    DetermineDistanceToNextWaypoint();
    MoveController();
}

void CharacterPathfinderAway3D::DetermineNextWaypoint() {
    if (Waypoints.empty() || NextWaypointIndex < 0) return;
    if (NextWaypointIndex >= static_cast<int>(Waypoints.size())) {
        NextWaypointIndex = -1;
        return;
    }
    // At most one corner is passed per call. With three corners, reaching index 2 gives 3, which
    // is past the end and becomes -1.
    if (Vec3::distance(transform().position(), Waypoints[NextWaypointIndex]) <= DistanceToWaypointThreshold) {
        NextWaypointIndex += 1;
        if (NextWaypointIndex >= static_cast<int>(Waypoints.size())) NextWaypointIndex = -1;
    }
}

void CharacterPathfinderAway3D::DetermineDistanceToNextWaypoint() {
    DistanceToNextWaypoint =
        NextWaypointIndex <= 0 ? 0 : Vec3::distance(transform().position(), Waypoints[NextWaypointIndex]);
}

void CharacterPathfinderAway3D::MoveController() {
    CharacterMovement* m = _characterMovement.get();
    if (!Target.get() || NextWaypointIndex <= 0) {
        if (m) m->SetMovement({});
        return;
    }
    _direction = (Waypoints[NextWaypointIndex] - transform().position()).normalized();
    // Height is dropped after normalizing, so a climb shortens the input: a direction of (0.6,
    // 0.8, 0) gives a movement of (0.6, 0).
    _newMovement = {_direction.x, _direction.z};
    if (m) m->SetMovement(_newMovement);
}

}  // namespace miasto
