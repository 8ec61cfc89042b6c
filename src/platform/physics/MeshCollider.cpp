#include "platform/physics/MeshCollider.h"

namespace miasto {

ShapeDesc MeshCollider::shapeDesc(Vec3 scale) const {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices.reserve(vertices.size());
    for (Vec3 v : vertices) mesh->vertices.push_back(Vec3::scale(v, scale));
    mesh->indices.reserve(triangles.size());
    for (int i : triangles) mesh->indices.push_back(i < 0 ? 0xffffffffu : uint32_t(i));  // out of range: dropped
    ShapeDesc s;
    s.type = ShapeType::Mesh;
    s.mesh = std::move(mesh);
    return s;
}

// Sizes and the corner values stand in for the contents; a rebuild costs more than this check.
std::array<float, 6> MeshCollider::shapeKey() const {
    const Vec3 first = vertices.empty() ? Vec3{} : vertices.front();
    const Vec3 last = vertices.empty() ? Vec3{} : vertices.back();
    return {float(vertices.size()),
            float(triangles.size()),
            first.x + first.y + first.z,
            last.x + last.y + last.z,
            triangles.empty() ? 0.0f : float(triangles.back()),
            0};
}

}  // namespace miasto
