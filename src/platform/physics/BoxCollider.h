/*
 * Describes a box collider by its full local edge lengths, scaled on request into a ShapeDesc.
 */
#pragma once

#include "platform/physics/ShapeCollider.h"
#include "platform/scene/Reflection.h"

#include <cmath>

namespace miasto {

class BoxCollider : public ShapeCollider {
public:
    Vec3 size{1, 1, 1};  // full extents, local

    static void reflect(Reflector<BoxCollider>& r) { r.field(FIELD(size)); }

    ShapeDesc shapeDesc(Vec3 scale) const override {
        ShapeDesc s;
        s.type = ShapeType::Box;
        s.size = Vec3::scale(size, scale);
        return s;
    }
    // The key holds the unscaled size, so a change of scale alone leaves it the same.
    std::array<float, 6> shapeKey() const override { return {size.x, size.y, size.z, 0, 0, 0}; }
};

}  // namespace miasto
