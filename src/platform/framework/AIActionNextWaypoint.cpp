/*
 * Steers the brain by writing its target: aim() does this on entry, again each frame before the
 * distance test, and once more after an advance.
 */
#include "platform/framework/AIActionNextWaypoint.h"

#include <algorithm>

#include "platform/framework/AIBrain.h"
#include "platform/scene/Scene.h"

namespace miasto {

void AIActionNextWaypoint::aim() {
    AIBrain* b = brain();
    if (!b || Waypoints.empty()) return;
    // An index outside the list restarts the round at the first waypoint.
    if (CurrentWaypoint < 0 || CurrentWaypoint >= static_cast<int>(Waypoints.size())) CurrentWaypoint = 0;
    b->Target = Waypoints[CurrentWaypoint].get();
}

void AIActionNextWaypoint::OnEnterState() {
    AIAction::OnEnterState();
    aim();
}

void AIActionNextWaypoint::PerformAction() {
    AIBrain* b = brain();
    if (!b || Waypoints.empty()) return;
    aim();
    GameObject* w = b->Target.get();
    if (!w) return;
    Vec3 d = w->transform().position() - transform().position();
    d.y = 0;
    if (d.length() > ReachDistance) return;
    // Wraps round: with 3 waypoints, index 2 is followed by 0.
    CurrentWaypoint = (CurrentWaypoint + 1) % static_cast<int>(Waypoints.size());
    aim();
}

}  // namespace miasto
