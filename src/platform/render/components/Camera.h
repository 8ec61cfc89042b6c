// A view into the scene from its object, looking along the object's forward. Of the enabled
// cameras on active objects, the one with the highest depth is drawn (the later one on a tie).
#pragma once

#include "platform/render/RenderList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace miasto {

class Scene;

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Camera : public Component {
public:
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000;
    Color clearColor{0.53f, 0.72f, 0.90f, 1};  // the sky, and the colour of the fog
    float depth = 0;                           // the highest depth among live cameras is drawn

    RenderCamera renderCamera() const;
    // Screen points: top-left origin, y down, in the units of screenSize; z is the distance ahead.
    Vec3 worldToScreenPoint(Vec3 world, Vec2 screenSize) const;
    Ray screenPointToRay(Vec2 point, Vec2 screenSize) const;

    static void reflect(Reflector<Camera>& r) {
        r.field(FIELD(fieldOfView))
            .field(FIELD(nearClipPlane))
            .field(FIELD(farClipPlane))
            .field(FIELD(clearColor))
            .field(FIELD(depth));
    }
};

// The camera that is drawn, or null when no camera is live.
Camera* findActiveCamera(const Scene& scene);

}  // namespace miasto
