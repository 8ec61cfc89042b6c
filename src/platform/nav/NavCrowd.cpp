/*
 * Wraps one dtCrowd that walks agents over a NavMesh. An agent is placed on the mesh by addAgent,
 * given a target by requestMove and moved by update; position and velocity read back what the last
 * update left. If the crowd could not be made, m_crowd stays null and the methods turn into no-ops
 * with neutral answers.
 */
#include "platform/nav/NavCrowd.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/NavMesh.h"

namespace miasto {

NavCrowd::NavCrowd(NavMesh& mesh, int maxAgents, float maxAgentRadius) : m_mesh(mesh) {
    // The crowd works on the Detour mesh taken here, so the NavMesh has to be built before this
    // and must not be built or loaded again while the crowd lives.
    if (!mesh.ready()) return;
    m_crowd = dtAllocCrowd();
    if (m_crowd && !m_crowd->init(maxAgents, maxAgentRadius, mesh.detourMesh())) {
        dtFreeCrowd(m_crowd);
        m_crowd = nullptr;
    }
}

NavCrowd::~NavCrowd() {
    if (m_crowd) dtFreeCrowd(m_crowd);
}

int NavCrowd::addAgent(Vec3 position, const NavAgentParams& a) {
    if (!m_crowd) return -1;
    Vec3 on;
    if (!m_mesh.nearestPoint(position, on)) return -1;
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxSpeed = a.maxSpeed;
    p.maxAcceleration = a.maxAcceleration;
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
    // units along the path for shortcuts.
    p.collisionQueryRange = a.radius * 12;
    p.pathOptimizationRange = a.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION |
        DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 3;
    const float pos[3] = {on.x, on.y, on.z};
    return m_crowd->addAgent(pos, &p);
}

void NavCrowd::removeAgent(int agent) {
    if (m_crowd && agent >= 0) m_crowd->removeAgent(agent);
}

bool NavCrowd::requestMove(int agent, Vec3 goal) {
    if (!m_crowd || agent < 0) return false;
    const float c[3] = {goal.x, goal.y, goal.z};
    const float ext[3] = {m_mesh.searchExtents.x, m_mesh.searchExtents.y, m_mesh.searchExtents.z};
    dtPolyRef ref = 0;
    float pt[3];
    // Detour reports success with a zero ref when the box holds no polygon, so both are tested.
    if (dtStatusFailed(m_mesh.detourQuery()->findNearestPoly(c, ext, m_crowd->getFilter(0), &ref, pt)) || !ref)
        return false;
    return m_crowd->requestMoveTarget(agent, ref, pt);
}

void NavCrowd::update(float dt) {
    if (m_crowd && dt > 0) m_crowd->update(dt, nullptr);
}

Vec3 NavCrowd::position(int agent) const {
    const dtCrowdAgent* a = m_crowd && agent >= 0 ? m_crowd->getAgent(agent) : nullptr;
    // An index whose agent was removed gives the zero vector, the same as a bad index.
    return a && a->active ? Vec3{a->npos[0], a->npos[1], a->npos[2]} : Vec3{};
}

Vec3 NavCrowd::velocity(int agent) const {
    const dtCrowdAgent* a = m_crowd && agent >= 0 ? m_crowd->getAgent(agent) : nullptr;
    return a && a->active ? Vec3{a->vel[0], a->vel[1], a->vel[2]} : Vec3{};
}

int NavCrowd::agentCount() const { return m_crowd ? m_crowd->getAgentCount() : 0; }

}  // namespace miasto
