#include "platform/render/gl/GlMesh.h"

#include <algorithm>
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

    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    for (int column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(2 + column);
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(offsetof(Instance, world) + column * 4 * sizeof(float)));
        glVertexAttribDivisor(2 + column, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(offsetof(Instance, emission)));
    glVertexAttribDivisor(7, 1);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    m_indexCount = GLsizei(mesh.indices.size());
    glBindVertexArray(0);
}

void GlMesh::destroy() {
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    GLuint buffers[] = {m_vertices, m_indices, m_instances};
    if (m_vertices) glDeleteBuffers(3, buffers);
    m_vao = m_vertices = m_indices = m_instances = 0;
    m_indexCount = 0;
    m_instanceCapacity = 0;
    m_instanceCount = 0;
}

void GlMesh::setInstances(const Instance* instances, size_t count) {
    m_instanceCount = count;
    if (!m_vao || count == 0) return;
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    // Orphan the old storage so the driver need not wait for the previous frame's draw.
    if (count > m_instanceCapacity) m_instanceCapacity = count;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_instanceCapacity * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(count * sizeof(Instance)), instances);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlMesh::drawInstances(size_t count) const {
    count = std::min(count, m_instanceCount);
    if (!m_vao || count == 0 || m_indexCount == 0) return;
    glBindVertexArray(m_vao);
    glDrawElementsInstanced(GL_TRIANGLES, m_indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    glBindVertexArray(0);
}

}  // namespace miasto::gl
