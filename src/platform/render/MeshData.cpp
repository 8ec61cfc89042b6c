#include "platform/render/MeshData.h"

namespace miasto {

namespace {

// One point of a profile revolved about the y axis: radius, height and the normal in (r, y).
struct ProfilePoint {
    float r, y, nr, ny;
};

// Revolves a profile (listed bottom to top) into a closed solid; rings that collapse to a point
// or coincide (hard edges) simply give no triangles.
MeshData lathe(const std::vector<ProfilePoint>& profile, int segments) {
    MeshData mesh;
    const int ringSize = segments + 1;  // the seam vertex is repeated so every ring is a strip
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            float sx = std::sin(a), cz = std::cos(a);
            mesh.vertices.push_back({{p.r * sx, p.y, p.r * cz}, Vec3{p.nr * sx, p.ny, p.nr * cz}.normalized()});
        }
    }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            uint32_t a = uint32_t(i * ringSize + s), b = a + 1;
            uint32_t c = uint32_t((i + 1) * ringSize + s), d = c + 1;
            mesh.addTriangle(a, b, d);
            mesh.addTriangle(a, d, c);
        }
    }
    return mesh;
}

void hemisphere(std::vector<ProfilePoint>& out, float centreY, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float a = from + (to - from) * float(i) / float(steps);
        float nr = std::cos(a), ny = std::sin(a);
        out.push_back({0.5f * nr, centreY + 0.5f * ny, nr, ny});
    }
}

}  // namespace

void MeshData::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
    Vec3 n = Vec3::cross(pb - pa, pc - pa);
    if (n.sqrLength() < 1e-12f) return;  // degenerate: a pole or a hard edge of a lathe
    Vec3 outward = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    if (Vec3::dot(n, outward) < 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

MeshData MeshData::box() {
    MeshData mesh;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes spanning the face, so the four corners are n/2 +- u/2 +- v/2.
        Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 v = Vec3::cross(n, u);
        uint32_t base = uint32_t(mesh.vertices.size());
        for (int k = 0; k < 4; ++k) {
            float su = (k == 1 || k == 2) ? 0.5f : -0.5f;
            float sv = (k >= 2) ? 0.5f : -0.5f;
            mesh.vertices.push_back({n * 0.5f + u * su + v * sv, n});
        }
        mesh.addTriangle(base, base + 1, base + 2);
        mesh.addTriangle(base, base + 2, base + 3);
    }
    return mesh;
}

MeshData MeshData::sphere(int segments, int rings) {
    std::vector<ProfilePoint> profile;
    hemisphere(profile, 0, -kPi / 2, kPi / 2, rings);
    return lathe(profile, segments);
}

MeshData MeshData::capsule(int segments, int rings) {
    std::vector<ProfilePoint> profile;
    hemisphere(profile, -0.5f, -kPi / 2, 0, rings);
    hemisphere(profile, 0.5f, 0, kPi / 2, rings);
    return lathe(profile, segments);
}

MeshData MeshData::cylinder(int segments) {
    return lathe({{0, -1, 0, -1}, {0.5f, -1, 0, -1}, {0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}, {0.5f, 1, 0, 1}, {0, 1, 0, 1}},
                 segments);
}

MeshData MeshData::plane() {
    MeshData mesh;
    const Vec3 up = Vec3::up();
    mesh.vertices = {{{-5, 0, -5}, up}, {{5, 0, -5}, up}, {{5, 0, 5}, up}, {{-5, 0, 5}, up}};
    mesh.addTriangle(0, 1, 2);
    mesh.addTriangle(0, 2, 3);
    return mesh;
}

MeshData MeshData::quad() {
    MeshData mesh;
    const Vec3 back = Vec3::back();
    mesh.vertices = {
        {{-0.5f, -0.5f, 0}, back}, {{0.5f, -0.5f, 0}, back}, {{0.5f, 0.5f, 0}, back}, {{-0.5f, 0.5f, 0}, back}};
    mesh.addTriangle(0, 1, 2);
    mesh.addTriangle(0, 2, 3);
    return mesh;
}

MeshData MeshData::forShape(ShapeKind shape) {
    switch (shape) {
        case ShapeKind::Box: return box();
        case ShapeKind::Sphere: return sphere();
        case ShapeKind::Capsule: return capsule();
        case ShapeKind::Cylinder: return cylinder();
        case ShapeKind::Plane: return plane();
        case ShapeKind::Quad: return quad();
        case ShapeKind::Mesh: break;
    }
    return {};
}

}  // namespace miasto
