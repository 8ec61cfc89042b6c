// What one frame draws, as plain data: a camera, up to eight lights, shapes, lines, particles
// and sprites. The scene side fills it each frame; the Renderer turns it into GL calls. Nothing
// here knows about GL, so it is built and checked headless too.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace miasto {

struct RenderCamera {
    Vec3 position{0, 10, -10};                 // world units
    Quat rotation = Quat::euler(45, 0, 0);     // forward is rotation * +z
    float fieldOfView = 60;                    // vertical, degrees
    float nearClip = 0.3f;                     // world units
    float farClip = 1000;                      // world units
    Color clearColor{0.53f, 0.72f, 0.90f, 1};  // also the fog colour

    Mat4 view() const;
    Mat4 projection(float aspect) const;
};

enum class LightType { Directional, Point, Spot };

struct RenderLight {
    LightType type = LightType::Directional;
    Vec3 position{0, 0, 0};          // point and spot
    Vec3 direction{0.3f, -1, 0.4f};  // directional and spot: where the light travels
    Color color = Color::white();
    float intensity = 1;   // may be negative (darkens); not clamped
    float range = 10;      // point and spot: no light beyond this distance
    float spotAngle = 30;  // spot: full cone angle, degrees
    bool enabled = true;
    bool castsShadows = true;  // only the first enabled directional light casts
};

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane, Quad, Mesh };

// Box, sphere, capsule and cylinder fill a unit cube centred on the origin (the capsule and
// cylinder stand along y, 2 units tall, radius 0.5); the plane is 10 x 10 units in xz facing +y,
// takes shadows and casts none.
struct DrawItem {
    ShapeKind shape = ShapeKind::Box;
    std::string meshName{};        // ShapeKind::Mesh: a mesh registered with the Renderer
    Mat4 world{};                  // full world matrix, scale included
    Color color = Color::white();  // alpha below 1 draws blended, after opaque shapes
    float emission = 0;            // glow in its own colour: 0 lit only, 1 fully self-lit
    bool castsShadows = true;
    // Moved lately: its shadow is drawn afresh every frame. A still shape's shadow is drawn once
    // and kept while the shadow map's place and every still shape stay the same (the renderer
    // checks both each frame, so a still shape that moves after all is never left behind).
    bool moving = false;
};

struct LineStrip {
    std::vector<Vec3> points{};  // world positions, drawn in order
    float width = 0.1f;          // world units, facing the camera
    Color color = Color::white();
    float endWidth = -1;  // width at the last point; below 0: the same as width
};

// A camera-facing soft disc: one particle.
struct Billboard {
    Vec3 position{};
    float size = 0.5f;  // diameter, world units
    Color color = Color::white();
};

// A flat unit quad (1 x 1 in its local xy plane, facing -z) drawn unlit, e.g. a fade sheet.
struct SpriteItem {
    Mat4 world{};
    Color color = Color::white();  // alpha clamped to [0, 1] at draw time
};

struct RenderEnvironment {
    Color skyAmbient{0.60f, 0.66f, 0.75f, 1};     // light from above on upward faces
    Color groundAmbient{0.30f, 0.27f, 0.24f, 1};  // bounce light on downward faces
    float ambientIntensity = 0.55f;
    bool fog = true;
    float fogStart = 60;  // world units from the camera
    float fogEnd = 220;
    float vignette = 0.25f;  // 0 = none, 1 = strong dark corners (of shapes; the sky stays clear)
};

struct RenderList {
    static constexpr int kMaxLights = 8;

    RenderCamera camera;
    RenderEnvironment environment;
    std::vector<RenderLight> lights;  // past kMaxLights, the rest are ignored
    std::vector<DrawItem> items;
    std::vector<LineStrip> lines;
    std::vector<Billboard> billboards;
    std::vector<SpriteItem> sprites;

    void clear();
};

}  // namespace miasto
