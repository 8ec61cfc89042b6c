// A navigation mesh over static triangles, built with Recast and searched with Detour. Corner 0 of
// a path is the start moved onto the mesh; the last corner is the goal, or the nearest reachable
// point when the goal cannot be reached. A failed query gives no corners.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace miasto {

struct NavBuildSettings {
    float cellSize = 0.3f;       // units across a voxel
    float cellHeight = 0.2f;     // units up a voxel
    float agentHeight = 1.8f;    // units
    float agentRadius = 0.5f;    // units kept clear of walls
    float agentMaxClimb = 0.4f;  // units of step
    float agentMaxSlope = 45;    // degrees
    float regionMinSize = 8;     // cells (square root of the area)
    float regionMergeSize = 20;
    float edgeMaxLen = 12;           // units
    float edgeMaxError = 1.3f;       // cells
    float detailSampleDist = 6;      // cells
    float detailSampleMaxError = 1;  // cells
};

// Triangles in world space, three indices per triangle.
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;
    void addTriangle(Vec3 a, Vec3 b, Vec3 c);
    // A box of these half extents, turned by rotation and placed at center.
    void addBox(Vec3 center, Quat rotation, Vec3 halfExtents);
    bool empty() const { return triangles.empty(); }
    // A digest of the triangles and the settings, to tell whether a stored mesh still fits.
    uint64_t hash(const NavBuildSettings& s) const;
};

enum class NavStatus { Ok, NoGeometry, BuildFailed };

// One caller's last path query and what Detour answered, so that asking again costs less. Detour's
// answers depend only on the mesh, the filter, the search box and the points given: a start (or a
// goal) bit for bit the same as last time, on the same mesh, lands on the same polygon at the same
// point, and a query whose start and goal both are gives the same corners.
struct NavPathMemo {
    uint64_t mesh = 0;  // the mesh build the rest was found on; 0 for nothing yet
    Vec3 extents;
    struct End {
        bool known = false;
        Vec3 at;
        uint64_t ref = 0;  // 0 when no polygon was found
        float on[3] = {0, 0, 0};
    } start, goal;
    bool pathKnown = false;  // corners and found answer start.at to goal.at
    bool found = false;
    std::vector<Vec3> corners;
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    NavStatus build(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    // Detour's own tile data, for keeping a baked mesh on disk.
    const std::vector<uint8_t>& data() const { return m_data; }
    NavStatus load(std::vector<uint8_t> data);
    bool ready() const { return m_query != nullptr; }
    int polygonCount() const;

    // Fills corners with the path's corner points; false (and no corners) when there is none.
    bool findPath(Vec3 start, Vec3 goal, std::vector<Vec3>& corners) const;
    // The same answer, remembering the query in memo and reusing what is provably unchanged.
    bool findPath(Vec3 start, Vec3 goal, std::vector<Vec3>& corners, NavPathMemo& memo) const;
    // The nearest point on the mesh within the search box; false when there is none.
    bool nearestPoint(Vec3 p, Vec3& out) const;

    Vec3 searchExtents{2, 4, 2};  // half size of the box searched for the nearest polygon

    dtNavMesh* detourMesh() const { return m_mesh; }
    dtNavMeshQuery* detourQuery() const { return m_query; }
    const dtQueryFilter& filter() const { return *m_filter; }
    static constexpr int kMaxPathPolys = 256;

private:
    void release();
    // The path from the start on startRef at ns to the goal on endRef at ne.
    bool pathBetween(uint64_t startRef, const float* ns, uint64_t endRef, const float* ne, Vec3 goal,
                     std::vector<Vec3>& corners) const;
    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    std::unique_ptr<dtQueryFilter> m_filter;
    std::vector<uint8_t> m_data;
    uint64_t m_generation;  // a fresh number every time the mesh is made, loaded or dropped
};

}  // namespace miasto
