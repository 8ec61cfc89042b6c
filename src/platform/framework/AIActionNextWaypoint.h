// Walks a round of waypoints: the brain's target is the current waypoint, and the next one once
// the character is within ReachDistance of it (on the ground plane). Entering the state targets
// the waypoint the round had reached.
#pragma once

#include <vector>

#include "platform/framework/AIAction.h"

namespace miasto {

class AIActionNextWaypoint : public AIAction {
public:
    std::vector<Ref<GameObject>> Waypoints;
    float ReachDistance = 1.5f;  // units
    int CurrentWaypoint = 0;

    void OnEnterState() override;
    void PerformAction() override;

    static void reflect(Reflector<AIActionNextWaypoint>& r) {
        r.field(FIELD(Waypoints)).field(FIELD(ReachDistance)).field(FIELD(CurrentWaypoint));
    }

private:
    void aim();
};

}  // namespace miasto
