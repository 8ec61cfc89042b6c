// Many agents moving over one navigation mesh at once, steering around each other (Detour's
// crowd). The mesh must outlive the crowd.
//
// The game itself does not use it. Crowd agents steer only around each other and the mesh's
// edges; they are not bodies in the physics world, so a car would drive through them. The city's
// pedestrians, policemen and police cars are physics capsules instead, each following its own
// path from the mesh (CharacterPathfinder3D): that way the player can run a pedestrian down,
// which is what raises the wanted level, and a police car can ram the player's car and be pushed
// back. The crowd stays here for walkers that never meet a car.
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
