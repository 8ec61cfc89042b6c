/*
 * Turns a capsule's local radius, height and axis into a shape description under the object's
 * scale.
 */
#pragma once

#include "platform/physics/ShapeCollider.h"
#include "platform/scene/Reflection.h"

#include <algorithm>
#include <cmath>

namespace miasto {

class CapsuleCollider : public ShapeCollider {
public:
    float radius = 0.5f;  // local
    float height = 2;     // full height along the axis, caps included
    int direction = 1;    // axis: 0 x, 1 y, 2 z

    static void reflect(Reflector<CapsuleCollider>& r) {
        r.field(FIELD(radius)).field(FIELD(height)).field(FIELD(direction));
    }

    ShapeDesc shapeDesc(Vec3 scale) const override {
        const int axis = std::clamp(direction, 0, 2);
        const float a = std::abs(scale[axis]);
        // The radius takes the larger cross scale: axis 1 under scale (2, 1, 3) gives 3, so 0.5
        // becomes 1.5.
        const float across = std::max(std::abs(scale[(axis + 1) % 3]), std::abs(scale[(axis + 2) % 3]));
        ShapeDesc s;
        s.type = ShapeType::Capsule;
        s.axis = axis;
        s.radius = radius * across;
        // Never shorter than both caps together: with radius 1.5, a height of 2 becomes 3.
        s.height = std::max(height * a, 2 * s.radius);
        return s;
    }
    std::array<float, 6> shapeKey() const override { return {radius, height, float(direction), 0, 0, 0}; }
};

}  // namespace miasto
