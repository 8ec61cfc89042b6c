// Steers its character along a navigation-mesh path to Target, corner after corner. The path is
// worked out once per SetNewDestination: a moving destination needs a new call.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavMesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CharacterMovement;
class TopDownController;

class CharacterPathfinderAway3D : public Component {
public:
    Ref<GameObject> Target;                 // the destination; nothing happens while empty
    float DistanceToWaypointThreshold = 1;  // units: a corner this close counts as reached
    bool DebugDrawPath = false;             // nothing is drawn: the renderer has no debug lines
    std::vector<Vec3> Waypoints;            // the path's corners, the start first
    int NextWaypointIndex = 0;              // 0 no path yet, -1 finished
    Vec3 NextWaypointDirection;
    float DistanceToNextWaypoint = 0;
    Vec3 _direction;
    Vec2 _newMovement;
    Ref<TopDownController> _topDownController;
    Ref<CharacterMovement> _characterMovement;

    void awake() override;
    virtual void SetNewDestination(GameObject* destinationTransform);
    void update() override;
    virtual void MoveController();
    virtual void DeterminePath(Vec3 startingPosition, Vec3 targetPosition);
    virtual void DetermineNextWaypoint();
    virtual void DetermineDistanceToNextWaypoint();
    virtual void DrawDebugPath() {}

    static void reflect(Reflector<CharacterPathfinderAway3D>& r) {
        r.field(FIELD(Target))
            .field(FIELD(DistanceToWaypointThreshold))
            .field(FIELD(DebugDrawPath))
            .field(FIELD(Waypoints))
            .field(FIELD(NextWaypointIndex))
            .field(FIELD(NextWaypointDirection))
            .field(FIELD(DistanceToNextWaypoint))
            .field(FIELD(_direction))
            .field(FIELD(_newMovement));
    }

private:
    // A chase asks for a path every frame, mostly from where the last one started or to where it
    // ended: the mesh recalls what it answered then.
    NavPathMemo m_pathMemo;
};

}  // namespace miasto
