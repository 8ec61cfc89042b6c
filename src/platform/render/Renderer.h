// Draws a RenderList with OpenGL 3.3: instanced shapes lit by hemisphere ambient and up to
// eight lights, a shadow map for the main directional light, camera-facing line ribbons,
// particle billboards, unlit sprites, distance fog and a vignette. Needs a current GL context
// (a Window) from init() to shutdown().
#pragma once

#include <memory>
#include <string>

#include "platform/render/MeshData.h"
#include "platform/render/RenderList.h"

namespace miasto {

struct RendererSettings {
    bool shadows = true;
    int shadowMapSize = 1024;   // texels per side over the seen ground (the map has an eighth more)
    float shadowDistance = 70;  // shadows reach this far from the camera at most, world units
    // The still shapes' shadows are drawn once and kept while nothing about them changes; false
    // draws every shadow afresh each frame (the same picture, for comparing the two).
    bool keepStillShadows = true;
    // Below 1 the 3D scene is drawn offscreen at this fraction of the viewport's width and height,
    // then stretched onto it: far fewer pixels to shade on a slow machine. Kept in [0.25, 1].
    float renderScale = 1;
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;                    // shapes drawn in the colour pass
    size_t triangles = 0;                 // colour pass
    int sceneWidth = 0, sceneHeight = 0;  // pixels the 3D scene was shaded at
    bool shadowCacheRedrawn = false;      // the still casters' shadows were drawn afresh this frame
    int movingCasters = 0;                // shapes whose shadows were drawn over the kept ones
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles shaders and uploads the built-in shapes; false with error() when GL refuses.
    bool init(const RendererSettings& settings = {});
    void shutdown();
    bool isReady() const;
    const std::string& error() const { return m_error; }

    void setSettings(const RendererSettings& settings);
    const RendererSettings& settings() const { return m_settings; }

    // Meshes drawn by DrawItems with ShapeKind::Mesh and this name; re-registering replaces it.
    void registerMesh(const std::string& name, const MeshData& mesh);
    bool hasMesh(const std::string& name) const;

    // Draws into the current framebuffer, viewport in pixels. Unknown mesh names draw as boxes.
    void render(const RenderList& list, int viewportWidth, int viewportHeight);
    const RenderStats& stats() const { return m_stats; }

private:
    struct Impl;
    void drawScene(const RenderList& list, int viewportWidth, int viewportHeight);

    std::unique_ptr<Impl> m_impl;
    RendererSettings m_settings;
    RenderStats m_stats;
    std::string m_error;
};

}  // namespace miasto
