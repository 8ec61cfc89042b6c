/*
 * Turns triangles into a navigation mesh with Recast and answers point and path queries on it with
 * Detour. build ends by handing its tile bytes to load, where the Detour mesh and query are made,
 * so a fresh bake and a stored file pass the same checks. Both drop the former mesh first and take
 * a new generation number, by which a NavPathMemo notices that its polygon refs are stale. The
 * Detour mesh points into m_data, so those bytes must stay put until release has run.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <atomic>
#include <cmath>
#include <cstring>

namespace miasto {

void NavGeometry::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
    // Vertices are not shared between triangles. With 24 floats stored there are 8 vertices, so
    // the new indices are 8, 9 and 10.
    const int base = static_cast<int>(vertices.size() / 3);
    for (Vec3 v : {a, b, c}) {
        vertices.push_back(v.x);
        vertices.push_back(v.y);
        vertices.push_back(v.z);
    }
    // Recast wants counter-clockwise seen from above for walkable faces.
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

void NavGeometry::addBox(Vec3 center, Quat rotation, Vec3 h) {
    const int base = static_cast<int>(vertices.size() / 3);
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs of x, y and z: corner 6 (binary 110) is -x, +y, +z. The
        // face table below relies on this numbering.
        Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        Vec3 v = center + rotation * corner;
        vertices.push_back(v.x);
        vertices.push_back(v.y);
        vertices.push_back(v.z);
    }
    // Faces wound so that the outside is counter-clockwise; the top (+y) faces up.
    static const int faces[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // +y
        {0, 1, 5}, {0, 5, 4},  // -y
        {1, 3, 7}, {1, 7, 5},  // +x
        {0, 4, 6}, {0, 6, 2},  // -x
        {4, 5, 7}, {4, 7, 6},  // +z
        {0, 2, 3}, {0, 3, 1},  // -z
    };
    // The winding turns with the box, so whichever side the rotation leaves on top is the one that
    // can be walked on.
    for (const auto& f : faces) triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2]});
}

// The digest covers raw bytes in stored order, so the same triangles added in another order give
// another value.
uint64_t NavGeometry::hash(const NavBuildSettings& s) const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(vertices.data(), vertices.size() * sizeof(float));
    mix(triangles.data(), triangles.size() * sizeof(int));
    // The settings are twelve floats with no padding between them. A field that brought padding
    // would let undefined bytes into the digest, and equal settings could then differ.
    mix(&s, sizeof s);
    return h;
}

namespace {

// The counter is shared by all meshes in the process, so two of them cannot hold the same number.
// It is raised before it is returned: the first value is 1, and the 0 of an empty memo matches no
// mesh.
uint64_t nextGeneration() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// Stricter than comparing values: 0 and -0 count as different, which costs a search at worst,
// while a NaN with the same bits counts as equal.
bool sameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

}  // namespace

NavMesh::NavMesh() : m_filter(std::make_unique<dtQueryFilter>()), m_generation(nextGeneration()) {}

NavMesh::~NavMesh() { release(); }

void NavMesh::release() {
    // The query refers to the mesh, so it goes first. m_data is left to the caller, who may clear
    // or replace it only after this.
    if (m_query) dtFreeNavMeshQuery(m_query);
    if (m_mesh) dtFreeNavMesh(m_mesh);
    m_query = nullptr;
    m_mesh = nullptr;
    m_generation = nextGeneration();
}

int NavMesh::polygonCount() const {
    if (!m_mesh) return 0;
    // The const pointer selects Detour's public getTile; the overload for a non-const mesh is
    // private.
    const dtNavMesh* mesh = m_mesh;
    int n = 0;
    for (int i = 0; i < mesh->getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

namespace {
// Holds the intermediate results of one build so that each early return frees what was allocated
// so far. Stages not reached are still null, which Recast's free functions accept.
struct Recast {
    rcContext ctx{false};
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~Recast() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};
}  // namespace

NavStatus NavMesh::build(const NavGeometry& g, const NavBuildSettings& s) {
    // The old mesh is gone from here on, even if the new build fails; ready() is then false.
    release();
    m_data.clear();
    if (g.empty()) return NavStatus::NoGeometry;
    const int nverts = static_cast<int>(g.vertices.size() / 3);
    const int ntris = static_cast<int>(g.triangles.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Units become whole voxels, rounded to the cautious side: height and radius up, climb down.
    // The defaults give 1.8 / 0.2 = 9 voxels of headroom, 0.4 / 0.2 = 2 of climb, and 0.5 / 0.3 =
    // 1.67, so 2 cells of clearance.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLen / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square and Recast wants its area in cells: 8 becomes 64, and
    // 20 becomes 400.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    // Detour's limit on vertices per polygon; dtCreateNavMeshData refuses more.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.detailSampleDist < 0.9f ? 0 : cfg.cs * s.detailSampleDist;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    rcCalcBounds(g.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    Recast r;
    r.solid = rcAllocHeightfield();
    if (!r.solid || !rcCreateHeightfield(&r.ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return NavStatus::BuildFailed;
    // Zero is Recast's unwalkable area. Triangles steeper than the slope limit keep it, yet they
    // are still rasterized below and so block the way as walls.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&r.ctx, cfg.walkableSlopeAngle, g.vertices.data(), nverts, g.triangles.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&r.ctx, g.vertices.data(), nverts, g.triangles.data(), areas.data(), ntris, *r.solid,
                              cfg.walkableClimb))
        return NavStatus::BuildFailed;
    // The order matters: this filter makes low steps walkable, while the next two only take spans
    // away, so the steps it adds are still checked for ledges and headroom.
    rcFilterLowHangingWalkableObstacles(&r.ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&r.ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&r.ctx, cfg.walkableHeight, *r.solid);

    r.chf = rcAllocCompactHeightfield();
    if (!r.chf || !rcBuildCompactHeightfield(&r.ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf))
        return NavStatus::BuildFailed;
    // Pulls the walkable area back from walls and edges by the agent's radius, so that later
    // queries can treat the agent as a point.
    if (!rcErodeWalkableArea(&r.ctx, cfg.walkableRadius, *r.chf)) return NavStatus::BuildFailed;
    // rcBuildRegions grows its regions from this distance field, so it has to come first.
    if (!rcBuildDistanceField(&r.ctx, *r.chf)) return NavStatus::BuildFailed;
    if (!rcBuildRegions(&r.ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return NavStatus::BuildFailed;

    r.cset = rcAllocContourSet();
    if (!r.cset || !rcBuildContours(&r.ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset))
        return NavStatus::BuildFailed;
    r.pmesh = rcAllocPolyMesh();
    if (!r.pmesh || !rcBuildPolyMesh(&r.ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh)) return NavStatus::BuildFailed;
    r.dmesh = rcAllocPolyMeshDetail();
    if (!r.dmesh ||
        !rcBuildPolyMeshDetail(&r.ctx, *r.pmesh, *r.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *r.dmesh))
        return NavStatus::BuildFailed;
    // There were triangles, but none left a walkable surface, for instance because they were too
    // steep or their regions too small.
    if (r.pmesh->npolys == 0) return NavStatus::NoGeometry;
    // Polygons index their vertices with 16 bits, and 0xffff is reserved as the null index.
    if (r.pmesh->nverts >= 0xffff) return NavStatus::BuildFailed;
    // A query filter passes a polygon only if it shares a flag bit with the filter. Recast leaves
    // the flags at zero, so without this step the searches would find nothing.
    for (int i = 0; i < r.pmesh->npolys; ++i)
        if (r.pmesh->areas[i] == RC_WALKABLE_AREA) r.pmesh->flags[i] = 1;

    dtNavMeshCreateParams p{};
    p.verts = r.pmesh->verts;
    p.vertCount = r.pmesh->nverts;
    p.polys = r.pmesh->polys;
    p.polyAreas = r.pmesh->areas;
    p.polyFlags = r.pmesh->flags;
    p.polyCount = r.pmesh->npolys;
    p.nvp = r.pmesh->nvp;
    p.detailMeshes = r.dmesh->meshes;
    p.detailVerts = r.dmesh->verts;
    p.detailVertsCount = r.dmesh->nverts;
    p.detailTris = r.dmesh->tris;
    p.detailTriCount = r.dmesh->ntris;
    // These three are in world units, unlike the voxel counts of the same names in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, r.pmesh->bmin);
    rcVcopy(p.bmax, r.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&p, &navData, &navDataSize)) return NavStatus::BuildFailed;
    // The buffer comes from Detour's allocator and has to go back through dtFree, so the bytes are
    // copied into a vector that m_data can own.
    std::vector<uint8_t> bytes(navData, navData + navDataSize);
    dtFree(navData);
    return load(std::move(bytes));
}

namespace {
// Rounds up to a multiple of four: 13 becomes 16, and 16 stays 16.
size_t align4(size_t n) { return (n + 3) & ~size_t(3); }

// Detour reads the tile's parts where its header says they are without knowing the data's length:
// a file cut short (or not ours) must be turned away before it gets there.
bool wholeTile(const std::vector<uint8_t>& d) {
    if (d.size() < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, d.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // A negative count would turn into a huge size_t in the sum below and could wrap it around.
    for (int c : counts)
        if (c < 0) return false;
    const auto n = [](int c) { return static_cast<size_t>(c); };
    // Adds up the tile's parts, each padded to four bytes as Detour lays them out; 100 vertices
    // take 1200 bytes. Extra bytes at the end are accepted.
    const size_t need = align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * n(h.vertCount)) +
        align4(sizeof(dtPoly) * n(h.polyCount)) + align4(sizeof(dtLink) * n(h.maxLinkCount)) +
        align4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) + align4(sizeof(float) * 3 * n(h.detailVertCount)) +
        align4(4 * n(h.detailTriCount)) + align4(sizeof(dtBVNode) * n(h.bvNodeCount)) +
        align4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
    return d.size() >= need;
}
}  // namespace

NavStatus NavMesh::load(std::vector<uint8_t> bytes) {
    // Has to run before m_data is replaced, because the old mesh still points into the old bytes.
    release();
    m_data = std::move(bytes);
    if (m_data.empty()) return NavStatus::NoGeometry;
    if (!wholeTile(m_data)) {
        m_data.clear();
        return NavStatus::BuildFailed;
    }
    m_mesh = dtAllocNavMesh();
    // Detour keeps the pointer: the data stays ours (no DT_TILE_FREE_DATA) and lives in m_data.
    if (!m_mesh || dtStatusFailed(m_mesh->init(m_data.data(), static_cast<int>(m_data.size()), 0))) {
        release();
        m_data.clear();
        return NavStatus::BuildFailed;
    }
    m_query = dtAllocNavMeshQuery();
    // 2048 is the number of search nodes. A search that runs out of them yields a partial path
    // towards the goal, not a failure.
    if (!m_query || dtStatusFailed(m_query->init(m_mesh, 2048))) {
        release();
        m_data.clear();
        return NavStatus::BuildFailed;
    }
    return NavStatus::Ok;
}

bool NavMesh::nearestPoint(Vec3 p, Vec3& out) const {
    if (!m_query) return false;
    dtPolyRef ref = 0;
    float pt[3];
    const float c[3] = {p.x, p.y, p.z};
    const float ext[3] = {searchExtents.x, searchExtents.y, searchExtents.z};
    // Finding no polygon in the box is a success with a zero ref for Detour, hence the second
    // test. out is left untouched on failure.
    if (dtStatusFailed(m_query->findNearestPoly(c, ext, m_filter.get(), &ref, pt)) || !ref) return false;
    out = {pt[0], pt[1], pt[2]};
    return true;
}

bool NavMesh::findPath(Vec3 start, Vec3 goal, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!m_query) return false;
    const float ext[3] = {searchExtents.x, searchExtents.y, searchExtents.z};
    const float sp[3] = {start.x, start.y, start.z};
    const float ep[3] = {goal.x, goal.y, goal.z};
    dtPolyRef startRef = 0, endRef = 0;
    float ns[3], ne[3];
    if (dtStatusFailed(m_query->findNearestPoly(sp, ext, m_filter.get(), &startRef, ns)) || !startRef) return false;
    if (dtStatusFailed(m_query->findNearestPoly(ep, ext, m_filter.get(), &endRef, ne)) || !endRef) return false;
    return pathBetween(startRef, ns, endRef, ne, goal, corners);
}

bool NavMesh::findPath(Vec3 start, Vec3 goal, std::vector<Vec3>& corners, NavPathMemo& memo) const {
    corners.clear();
    if (!m_query) return false;
    // Refs from another build, or found with another search box, may no longer hold, so the whole
    // memo is dropped.
    if (memo.mesh != m_generation || !sameBits(memo.extents, searchExtents)) {
        memo = NavPathMemo{};
        memo.mesh = m_generation;
        memo.extents = searchExtents;
    }
    // Both comparisons are made before locate overwrites the remembered ends.
    const bool sameStart = memo.start.known && sameBits(memo.start.at, start);
    const bool sameGoal = memo.goal.known && sameBits(memo.goal.at, goal);
    if (sameStart && sameGoal && memo.pathKnown) {
        corners = memo.corners;
        return memo.found;
    }
    const float ext[3] = {searchExtents.x, searchExtents.y, searchExtents.z};
    // Finds (or recalls) the polygon under one end; false when there is none.
    auto locate = [&](NavPathMemo::End& end, bool same, Vec3 p) {
        if (!same) {
            const float at[3] = {p.x, p.y, p.z};
            dtPolyRef ref = 0;
            // A miss is remembered too, as a known end with ref 0, so asking again from a point
            // off the mesh costs no search.
            if (dtStatusFailed(m_query->findNearestPoly(at, ext, m_filter.get(), &ref, end.on))) ref = 0;
            end.known = true;
            end.at = p;
            end.ref = ref;
        }
        return end.ref != 0;
    };
    memo.pathKnown = false;
    bool found = false;
    if (locate(memo.start, sameStart, start) && locate(memo.goal, sameGoal, goal))
        found = pathBetween(memo.start.ref, memo.start.on, memo.goal.ref, memo.goal.on, goal, corners);
    // As in the plain query the goal is looked up only once a start is found; what the memo holds of
    // an earlier goal stays true for that goal.
    memo.corners = corners;
    memo.found = found;
    // False when the start was missed and the memo still holds a different goal. Asked again, the
    // query then recalls the start's zero ref and fails without a search.
    memo.pathKnown =
        memo.start.known && memo.goal.known && sameBits(memo.start.at, start) && sameBits(memo.goal.at, goal);
    return found;
}

// Finds the corridor of polygons first, then pulls a straight line through it for the corners.
// Corners are appended, so the callers must pass an empty vector; a failure leaves it empty.
bool NavMesh::pathBetween(uint64_t startRef64, const float* ns, uint64_t endRef64, const float* ne, Vec3 goal,
                          std::vector<Vec3>& corners) const {
    // A dtPolyRef has 32 or 64 bits depending on how Detour is built, and these values came from
    // one, so narrowing loses nothing.
    const auto startRef = static_cast<dtPolyRef>(startRef64), endRef = static_cast<dtPolyRef>(endRef64);
    const float ep[3] = {goal.x, goal.y, goal.z};
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    if (dtStatusFailed(m_query->findPath(startRef, endRef, ns, ne, m_filter.get(), polys, &npolys, kMaxPathPolys)) ||
        npolys == 0)
        return false;
    // A partial path ends at the point of its last polygon nearest to the goal.
    float end[3] = {ne[0], ne[1], ne[2]};
    if (polys[npolys - 1] != endRef) m_query->closestPointOnPoly(polys[npolys - 1], ep, end, nullptr);
    float straight[kMaxPathPolys * 3];
    int n = 0;
    if (dtStatusFailed(
            m_query->findStraightPath(ns, end, polys, npolys, straight, nullptr, nullptr, &n, kMaxPathPolys)))
        return false;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    return !corners.empty();
}

}  // namespace miasto
