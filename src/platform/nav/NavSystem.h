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

    // The static colliders of a scene as world triangles.
    static NavGeometry gather(const Scene& scene);

    NavBuildSettings settings;
    // Where baked meshes are kept by the digest of their geometry; empty keeps none.
    static std::string& cacheDirectory();

private:
    Scene& m_scene;
    NavMesh m_mesh;
    NavStatus m_status = NavStatus::NoGeometry;
    bool m_baked = false;
    double m_bakeMs = 0;
};

}  // namespace miasto
