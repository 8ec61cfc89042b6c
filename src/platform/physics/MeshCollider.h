// Static level geometry as triangles: three indices into vertices per triangle, local to the
// object. It never moves with a body; on an object under a dynamic or kinematic body it is
// refused (with a warning) and collides with nothing.
#pragma once

#include "platform/physics/ShapeCollider.h"
#include "platform/scene/Reflection.h"

#include <vector>

namespace miasto {

class MeshCollider : public ShapeCollider {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    static void reflect(Reflector<MeshCollider>& r) { r.field(FIELD(vertices)).field(FIELD(triangles)); }

    ShapeDesc shapeDesc(Vec3 scale) const override;
    std::array<float, 6> shapeKey() const override;
};

}  // namespace miasto
