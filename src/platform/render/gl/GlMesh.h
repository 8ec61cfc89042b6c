// A mesh on the GPU with its own per-instance buffer (a world matrix and a colour per copy),
// so every shape is drawn instanced. Internal to the render back end.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/render/MeshData.h"

namespace miasto::gl {

struct Instance {
    float world[16];  // column-major
    float color[4];
    float emission;
};

class GlMesh {
public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    void upload(const MeshData& mesh);
    void destroy();
    // Fills the per-instance buffer (attribute locations 2 to 5: matrix, 6: colour, 7: emission).
    void setInstances(const Instance* instances, size_t count);
    void drawInstances(size_t count = SIZE_MAX) const;     // the first count copies
    void drawInstances(size_t first, size_t count) const;  // count copies from the first
    size_t instanceCount() const { return m_instanceCount; }
    size_t triangleCount() const { return size_t(m_indexCount) / 3; }
    // How far the mesh reaches from its own origin, in its own units.
    float radius() const { return m_radius; }

private:
    void pointInstancesAt(size_t first) const;

    GLuint m_vao = 0, m_vertices = 0, m_indices = 0, m_instances = 0;
    float m_radius = 0;
    mutable size_t m_pointedAt = 0;  // the copy the instance attributes start at
    GLsizei m_indexCount = 0;
    size_t m_instanceCapacity = 0;
    size_t m_instanceCount = 0;
};

}  // namespace miasto::gl
