/*
 * Describes a sphere to the physics code as a radius with the object's scale worked in.
 */
#pragma once

#include "platform/physics/ShapeCollider.h"
#include "platform/scene/Reflection.h"

#include <algorithm>
#include <cmath>

namespace miasto {

class SphereCollider : public ShapeCollider {
public:
    float radius = 0.5f;  // local; the largest scale axis stretches it

    static void reflect(Reflector<SphereCollider>& r) { r.field(FIELD(radius)); }

    ShapeDesc shapeDesc(Vec3 scale) const override {
        ShapeDesc s;
        s.type = ShapeType::Sphere;
        // abs lets a mirrored scale count by its size: radius 0.5 at scale (1, -3, 2) gives 1.5.
        s.radius = radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        return s;
    }
    std::array<float, 6> shapeKey() const override { return {radius, 0, 0, 0, 0, 0}; }
};

}  // namespace miasto
