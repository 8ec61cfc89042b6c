// A ribbon through a list of points (a laser sight, a trail), facing the camera, its width
// running from startWidth to endWidth. Points are in world space, or in the object's own space
// when useWorldSpace is off.
#pragma once

#include <vector>

#include "platform/render/components/RenderComponent.h"

namespace miasto {

class LineRenderer : public RenderComponent {
public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;  // world units
    float endWidth = 0.1f;
    Color color = Color::white();
    bool useWorldSpace = true;

    LineRenderer() { castShadows = false; }
    int positionCount() const { return int(positions.size()); }
    void setPositionCount(int count);            // new points start at the origin
    void setPosition(int index, Vec3 position);  // out-of-range indexes are ignored
    Vec3 getPosition(int index) const;           // the origin when out of range
    std::vector<Vec3> worldPositions() const;

    const char* rendererKind() const override { return "LineRenderer"; }
    static void reflect(Reflector<LineRenderer>& r) {
        r.field(FIELD(positions))
            .field(FIELD(startWidth))
            .field(FIELD(endWidth))
            .field(FIELD(color))
            .field(FIELD(useWorldSpace));
    }
};

}  // namespace miasto
