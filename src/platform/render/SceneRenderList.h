// Reads a scene's drawing components into a RenderList: the active camera's view, the lights,
// meshes, sprites, lines and particles of live objects, in scene order. Plain data out, no GL,
// so it is the same with or without a window. A scene with no live light gets a default sun,
// so that an unlit scene still reads.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/render/RenderList.h"
#include "platform/render/components/MaterialLibrary.h"

namespace miasto {

class GameObject;
class Scene;

// Which objects moved lately, from their transforms' write counts (their parents' included):
// whatever moves them (a body, a mover, an animator, a script) bumps those. A shape whose
// object moved within the last second's frames is drawn as moving, so its shadow is redrawn
// every frame; the others' shadows are kept. Kept from one frame's list to the next.
class MotionWatch {
public:
    static constexpr uint32_t kStillFrames = 60;

    void beginFrame() { ++m_frame; }
    // Whether the object (or a parent) moved within the last kStillFrames frames. The first look
    // at an object only learns where it stands.
    bool moving(const GameObject& object);
    // Forgets the objects not looked at this frame, so a destroyed one's entry goes with it.
    void endFrame();

private:
    struct Seen {
        uint64_t writes = 0;
        uint32_t changedAt = 0;
        uint32_t lookedAt = 0;
        bool everChanged = false;
    };
    std::unordered_map<const GameObject*, Seen> m_seen;
    uint32_t m_frame = 0;
};

// With a MotionWatch the shapes say whether they move; without one every shape counts as still.
void buildRenderList(const Scene& scene, const MaterialLibrary& materials, RenderList& out,
                     MotionWatch* motion = nullptr);

// With more lights than the renderer takes: the directional ones, then the point and spot lights
// nearest where the camera looks at the ground (a street of lamps lights the part on screen).
void keepNearestLights(RenderList& list);

// The light a scene without lights is drawn with.
RenderLight defaultSun();

}  // namespace miasto
