// The scene's navigation mesh. It is baked from the scene's static colliders (solid colliders
// with no rigid body above them: the ground, buildings, trees) the first time a component asks for
// it, normally while the scene loads, and kept until the scene unloads. A scene with no static
// colliders has an empty mesh, on which every path query finds nothing.
#pragma once

#include <string>

#include "platform/nav/NavMesh.h"
#include "platform/scene/SceneSystem.h"

namespace miasto {

class NavSystem : public SceneSystem {
public:
    explicit NavSystem(Scene& scene);
    static NavSystem* of(Scene& scene);

    NavMesh& mesh();
    bool baked() const { return m_baked; }
    double bakeMilliseconds() const { return m_bakeMs; }
    NavStatus status() const { return m_status; }
    bool loadedFromCache() const { return m_fromCache; }

    // The static colliders of a scene as world triangles.
    static NavGeometry gather(const Scene& scene);

    NavBuildSettings settings;
    // Where baked meshes are kept by the digest of their geometry; empty keeps none. It starts as
    // $MIASTO_NAV_CACHE (the folder the bake-ahead tool writes to), empty when that is unset.
    static std::string& cacheDirectory();
    // The file name a mesh of this geometry and these settings is kept under.
    static std::string cacheFileName(const NavGeometry& geometry, const NavBuildSettings& settings);
    // Writes the mesh's data to dir/name through a temporary file, so no reader sees half of it.
    static bool writeCacheFile(const NavMesh& mesh, const std::string& dir, const std::string& name);

private:
    Scene& m_scene;
    NavMesh m_mesh;
    NavStatus m_status = NavStatus::NoGeometry;
    bool m_baked = false;
    bool m_fromCache = false;
    double m_bakeMs = 0;
};

}  // namespace miasto
