// Triangle meshes kept on the CPU, and the built-in shapes generated in code. Triangles are
// wound so that cross(b - a, c - a) points out of the surface.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderList.h"

namespace miasto {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    size_t triangleCount() const { return indices.size() / 3; }
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);  // flips it when wound inwards

    static MeshData box();                                      // 1 x 1 x 1
    static MeshData sphere(int segments = 16, int rings = 10);  // radius 0.5
    static MeshData capsule(int segments = 16, int rings = 6);  // radius 0.5, height 2 along y
    static MeshData cylinder(int segments = 16);                // radius 0.5, height 2 along y
    static MeshData plane();                                    // 10 x 10 in xz, facing +y
    static MeshData quad();                                     // 1 x 1 in xy, facing -z
    static MeshData forShape(ShapeKind shape);                  // Mesh gives an empty mesh
};

}  // namespace miasto
