/*
 * Steers the movement ability from corner to corner of a path. DeterminePath fills Waypoints and
 * resets the index and timer; update refreshes the path when the timer runs out, steps past a
 * reached corner and hands CharacterMovement a stick vector towards the next one.
 */
#include "platform/framework/CharacterPathfinder3D.h"

#include "platform/framework/CharacterMovement.h"
#include "platform/nav/NavSystem.h"
#include "platform/scene/Scene.h"

namespace miasto {

void CharacterPathfinder3D::awake() {
    m_movement = getComponent<CharacterMovement>();
    // The mesh is baked while the scene loads, not at the first query.
    if (NavSystem* nav = NavSystem::of(scene())) nav->mesh();
}

bool CharacterPathfinder3D::DeterminePath(Vec3 start, Vec3 end) {
    // Reset before the search, so a failed one leaves the index at 0, which update takes as a
    // reason to stand still.
    NextWaypointIndex = 0;
    m_sinceRecompute = 0;
    NavSystem* nav = NavSystem::of(scene());
    if (!nav || !nav->mesh().findPath(start, end, Waypoints, m_pathMemo)) {
        Waypoints.clear();
        return false;
    }
    // Corner 0 is the start itself, so walking begins at corner 1.
    if (Waypoints.size() > 1) NextWaypointIndex = 1;
    return true;
}

void CharacterPathfinder3D::SetNewDestination(GameObject* destination) {
    Target = destination;
    if (destination) DeterminePath(transform().position(), destination->transform().position());
}

void CharacterPathfinder3D::update() {
    GameObject* t = Target.get();
    CharacterMovement* m = m_movement.get();
    if (!t) {
        if (m && NextWaypointIndex != 0) m->SetMovement({});
        return;
    }
    m_sinceRecompute += time().deltaTime;
    if (RecomputeInterval > 0 && m_sinceRecompute >= RecomputeInterval)
        DeterminePath(transform().position(), t->transform().position());
    const Vec3 own = transform().position();
    if (!Waypoints.empty() && NextWaypointIndex > 0) {
        Vec3 to = Waypoints[NextWaypointIndex] - own;
        to.y = 0;
        // One corner at most is passed per frame. With three corners the index runs 1, 2, -1 and
        // stays at -1 until the next DeterminePath.
        if (to.length() <= DistanceToWaypointThreshold)
            NextWaypointIndex = NextWaypointIndex + 1 < static_cast<int>(Waypoints.size()) ? NextWaypointIndex + 1 : -1;
    }
    if (NextWaypointIndex <= 0) {
        DistanceToNextWaypoint = 0;
        if (m) m->SetMovement({});
        return;
    }
    Vec3 to = Waypoints[NextWaypointIndex] - own;
    to.y = 0;
    DistanceToNextWaypoint = to.length();
    // Dividing by the distance gives full deflection: an offset of (3, 4) becomes (0.6, 0.8).
    if (m && DistanceToNextWaypoint > 0) m->SetMovement(Vec2{to.x, to.z} / DistanceToNextWaypoint);
}

}  // namespace miasto
