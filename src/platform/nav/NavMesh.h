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
    // The nearest point on the mesh within the search box; false when there is none.
    bool nearestPoint(Vec3 p, Vec3& out) const;

    Vec3 searchExtents{2, 4, 2};  // half size of the box searched for the nearest polygon

    dtNavMesh* detourMesh() const { return m_mesh; }
    dtNavMeshQuery* detourQuery() const { return m_query; }
    const dtQueryFilter& filter() const { return *m_filter; }
    static constexpr int kMaxPathPolys = 256;

private:
    void release();
    dtNavMesh* m_mesh = nullptr;
    dtNavMeshQuery* m_query = nullptr;
    std::unique_ptr<dtQueryFilter> m_filter;
    std::vector<uint8_t> m_data;
};

}  // namespace miasto
