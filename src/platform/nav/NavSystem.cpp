/*
 * Bakes the scene's static colliders into one navigation mesh on the first call of mesh() and
 * returns that same mesh afterwards. gather turns the colliders into triangles, and their digest
 * together with the settings names a cache file. If that file loads, the build is skipped;
 * otherwise the mesh is built and, when a cache directory is set, written there. Settings and
 * directory therefore have to be in place before the first call.
 */
#include "platform/nav/NavSystem.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace miasto {

NavSystem::NavSystem(Scene& scene) : m_scene(scene) {}

NavSystem* NavSystem::of(Scene& scene) { return scene.system<NavSystem>(); }

std::string& NavSystem::cacheDirectory() {
    // The environment is read once, on the first call. The string is shared by all scenes, and
    // assigning to the returned reference affects later bakes.
    static std::string dir = [] {
        const char* env = std::getenv("MIASTO_NAV_CACHE");
        return std::string(env ? env : "");
    }();
    return dir;
}

std::string NavSystem::cacheFileName(const NavGeometry& geometry, const NavBuildSettings& s) {
    char name[32];
    // Sixteen hex digits, ".nav" and the terminator make 21 characters, which fit in the buffer.
    std::snprintf(name, sizeof name, "%016llx.nav", static_cast<unsigned long long>(geometry.hash(s)));
    return name;
}

bool NavSystem::writeCacheFile(const NavMesh& mesh, const std::string& dir, const std::string& name) {
    if (mesh.data().empty()) return false;
    const auto& bytes = mesh.data();
    return writeFileAtomically(std::filesystem::path(dir) / name,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .empty();
}

namespace {
void addCollider(NavGeometry& g, const ShapeCollider& c) {
    const Transform& t = c.gameObject().transform();
    const Vec3 scale = t.lossyScale();
    const Quat rot = t.rotation();
    // The collider's offset is local, so it is scaled first, then rotated, then moved.
    const Vec3 center = t.position() + rot * Vec3::scale(c.center, scale);
    const ShapeDesc s = c.shapeDesc(scale);
    switch (s.type) {
        case ShapeType::Box: g.addBox(center, rot, s.size * 0.5f); break;
        // A ball becomes the cube around it: a radius of 1 gives a box of 2 by 2 by 2.
        case ShapeType::Sphere: g.addBox(center, rot, Vec3{s.radius, s.radius, s.radius}); break;
        case ShapeType::Capsule: {
            Vec3 h{s.radius, s.radius, s.radius};
            // Only the long axis differs from the radius: radius 0.5 and height 2 along y give
            // half extents of 0.5, 1, 0.5.
            h[s.axis] = s.height * 0.5f;
            g.addBox(center, rot, h);
            break;
        }
        case ShapeType::Mesh: {
            if (!s.mesh) break;
            const auto& v = s.mesh->vertices;
            const auto& idx = s.mesh->indices;
            // An incomplete last triangle is ignored: of 8 indices the first 6 are used. Triangles
            // with an index past the vertices are skipped.
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
                Vec3 a = center + rot * v[idx[i]], b = center + rot * v[idx[i + 1]], d = center + rot * v[idx[i + 2]];
                // Either winding walks: a face is turned to look up.
                if (Vec3::cross(b - a, d - a).y < 0) std::swap(b, d);
                g.addTriangle(a, b, d);
            }
            break;
        }
    }
}
}  // namespace

NavGeometry NavSystem::gather(const Scene& scene) {
    NavGeometry g;
    // The order of objects and components sets the order of the triangles, and with it the digest
    // and file name.
    for (const GameObject* o : scene.objects()) {
        if (o->isTemplate() || o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& comp : o->components()) {
            const auto* c = dynamic_cast<const ShapeCollider*>(comp.get());
            if (!c || c->destroyed() || !c->enabled() || c->isTrigger || c->attachedRigidbody()) continue;
            addCollider(g, *c);
        }
    }
    return g;
}

NavMesh& NavSystem::mesh() {
    if (m_baked) return m_mesh;
    // Set before the work, so an empty scene or a failed build is not tried again on each call.
    m_baked = true;
    const auto t0 = std::chrono::steady_clock::now();
    const NavGeometry g = gather(m_scene);
    if (g.empty()) {
        m_status = NavStatus::NoGeometry;
        return m_mesh;
    }
    namespace fs = std::filesystem;
    const std::string dir = cacheDirectory();
    const std::string name = dir.empty() ? std::string() : cacheFileName(g, settings);
    if (!dir.empty()) {
        std::ifstream in(fs::path(dir) / name, std::ios::binary);
        if (in) {
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            m_status = m_mesh.load(std::move(bytes));
            m_fromCache = m_mesh.ready();
            if (!m_fromCache) logging::warning("navigation mesh file '" + name + "' is damaged; baking the mesh again");
        }
    }
    // Reached with no mesh when caching is off, the file is absent or load turned it down.
    if (!m_mesh.ready()) {
        m_status = m_mesh.build(g, settings);
        // The result of the write is not needed: the mesh in memory is usable either way.
        if (m_status == NavStatus::Ok && !dir.empty()) writeCacheFile(m_mesh, dir, name);
    }
    // Covers gathering and the cache read as well as the build. It stays 0 for a scene without
    // geometry, which returned earlier.
    m_bakeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (m_status == NavStatus::BuildFailed)
        logging::warning("navigation mesh of scene '" + m_scene.name() + "' could not be built; paths find nothing");
    return m_mesh;
}

}  // namespace miasto
