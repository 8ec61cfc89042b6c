/*
 * Keeps one mesh in a vertex array with three buffers: vertices, indices and per-copy data. Call
 * upload first, then setInstances, then drawInstances, since upload starts by clearing everything,
 * the instance count included. The vertex array remembers where the instance attributes start and
 * m_pointedAt mirrors that, so they are moved only when a draw begins at another copy. A current
 * GL context is needed throughout, for the destructor of an uploaded mesh too.
 */
#include "platform/render/gl/GlMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace miasto::gl {

GlMesh::~GlMesh() { destroy(); }

void GlMesh::upload(const MeshData& mesh) {
    destroy();
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vertices);
    glGenBuffers(1, &m_indices);
    glGenBuffers(1, &m_instances);
    glBindVertexArray(m_vao);

    glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));

    // A divisor of 1 steps these attributes once per copy instead of once per vertex. The matrix
    // takes four locations because one attribute holds at most four floats.
    for (int a = 2; a <= 7; ++a) {
        glEnableVertexAttribArray(GLuint(a));
        glVertexAttribDivisor(GLuint(a), 1);
    }
    // No copy has this index, so the call below cannot return early and the new vertex array does
    // get its pointers.
    m_pointedAt = SIZE_MAX;
    pointInstancesAt(0);
    float reach2 = 0;
    for (const MeshVertex& v : mesh.vertices) reach2 = std::max(reach2, v.position.sqrLength());
    m_radius = std::sqrt(reach2);

    // The index buffer binding is part of the vertex array's state, so it is made while that array
    // is bound and not undone before it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    m_indexCount = GLsizei(mesh.indices.size());
    glBindVertexArray(0);
}

// Points the instance attributes (bound with the mesh's vertex array) at a copy of the buffer:
// GL 3.3 has no first-instance argument to its draws.
void GlMesh::pointInstancesAt(size_t first) const {
    if (first == m_pointedAt) return;
    m_pointedAt = first;
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    // An Instance is 21 floats, 84 bytes: for first = 2 the base is 168, matrix column 1 starts at
    // 184, the colour at 232 and the emission at 248.
    const size_t base = first * sizeof(Instance);
    for (size_t column = 0; column < 4; ++column)
        glVertexAttribPointer(GLuint(2 + column), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, world) + column * 4 * sizeof(float)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, emission)));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlMesh::destroy() {
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    GLuint buffers[] = {m_vertices, m_indices, m_instances};
    // upload makes the three buffers together, so one name answers for all.
    if (m_vertices) glDeleteBuffers(3, buffers);
    m_vao = m_vertices = m_indices = m_instances = 0;
    m_indexCount = 0;
    m_radius = 0;
    m_instanceCapacity = 0;
    m_instanceCount = 0;
}

void GlMesh::setInstances(const Instance* instances, size_t count) {
    m_instanceCount = count;
    if (!m_vao || count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    // Orphan the old storage so the driver need not wait for the previous frame's draw.
    if (count > m_instanceCapacity) m_instanceCapacity = count;
    // Capacity only grows until destroy: 100 copies and then 40 still allocate room for 100.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_instanceCapacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(Instance)), instances);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlMesh::drawInstances(size_t count) const { drawInstances(0, count); }

void GlMesh::drawInstances(size_t first, size_t count) const {
    if (first >= m_instanceCount) return;
    // Subtracting from the stored count keeps the default SIZE_MAX from overflowing: with 10
    // copies and first = 4 it becomes 6. The check above keeps the subtraction from wrapping.
    count = std::min(count, m_instanceCount - first);
    if (!m_vao || count == 0 || m_indexCount == 0) return;
    glBindVertexArray(m_vao);
    pointInstancesAt(first);
    glDrawElementsInstanced(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    glBindVertexArray(0);
}

}  // namespace miasto::gl
