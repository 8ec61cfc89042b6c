// Walks a character along a navigation-mesh path to its Target: the path is worked out when the
// destination is set and again every RecomputeInterval seconds while it is followed, and the
// movement ability is steered at one corner after another until the last is reached.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavMesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class CharacterMovement;

class CharacterPathfinder3D : public Component {
public:
    Ref<GameObject> Target;                 // where to go; nothing happens while empty
    float DistanceToWaypointThreshold = 1;  // units: a corner this close counts as reached
    float RecomputeInterval = 0.5f;         // seconds between new paths to a moving target; 0 never
    std::vector<Vec3> Waypoints;            // the path's corners, the start first
    int NextWaypointIndex = 0;              // 0 no path, -1 path finished
    float DistanceToNextWaypoint = 0;

    void awake() override;
    void update() override;

    void SetNewDestination(GameObject* destination);
    // Works out the path from start to end; false when there is none.
    bool DeterminePath(Vec3 start, Vec3 end);

    static void reflect(Reflector<CharacterPathfinder3D>& r) {
        r.field(FIELD(Target))
            .field(FIELD(DistanceToWaypointThreshold))
            .field(FIELD(RecomputeInterval))
            .field(FIELD(Waypoints))
            .field(FIELD(NextWaypointIndex))
            .field(FIELD(DistanceToNextWaypoint));
    }

private:
    Ref<CharacterMovement> m_movement;
    float m_sinceRecompute = 0;
    NavPathMemo m_pathMemo;  // the mesh recalls a query asked again from the same start or to the same goal
};

}  // namespace miasto
