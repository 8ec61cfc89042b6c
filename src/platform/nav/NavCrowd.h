// Many agents moving over one navigation mesh at once, steering around each other (Detour's
// crowd). The mesh must outlive the crowd.
#pragma once

#include <memory>

#include "platform/core/Math.h"

class dtCrowd;

namespace miasto {

class NavMesh;

struct NavAgentParams {
    float radius = 0.5f;        // units
    float height = 1.8f;        // units
    float maxSpeed = 3.5f;      // units/s
    float maxAcceleration = 8;  // units/s²
};

class NavCrowd {
public:
    NavCrowd(NavMesh& mesh, int maxAgents, float maxAgentRadius = 1);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool ready() const { return m_crowd != nullptr; }
    // The agent's index, or -1 when the crowd is full or the point is off the mesh.
    int addAgent(Vec3 position, const NavAgentParams& params = {});
    void removeAgent(int agent);
    // Sets the agent off towards the mesh point nearest to goal; false when there is none.
    bool requestMove(int agent, Vec3 goal);
    void update(float dt);
    Vec3 position(int agent) const;
    Vec3 velocity(int agent) const;
    int agentCount() const;

private:
    NavMesh& m_mesh;
    dtCrowd* m_crowd = nullptr;
};

}  // namespace miasto
