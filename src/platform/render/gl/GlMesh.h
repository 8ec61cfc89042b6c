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
    // Fills the per-instance buffer (attribute locations 2 to 5: matrix, 6: colour, 7: emission); the shadow
    // pass and the colour pass then draw the same copies without a second upload.
    void setInstances(const Instance* instances, size_t count);
    void drawInstances(size_t count = SIZE_MAX) const;  // the first count copies
    size_t instanceCount() const { return m_instanceCount; }
    size_t triangleCount() const { return size_t(m_indexCount) / 3; }

private:
    GLuint m_vao = 0, m_vertices = 0, m_indices = 0, m_instances = 0;
    GLsizei m_indexCount = 0;
    size_t m_instanceCapacity = 0;
    size_t m_instanceCount = 0;
};

}  // namespace miasto::gl
