// A depth texture and its framebuffer, sampled with hardware depth comparison.
#pragma once

#include <epoxy/gl.h>

namespace miasto::gl {

class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    bool create(int size);  // false when the framebuffer is incomplete
    void destroy();
    void bindForWriting() const;
    // Makes this map's depth a copy of another of the same size: a plain copy of the texels
    // where GL has one, else a depth blit.
    void copyFrom(const GlShadowMap& source) const;
    GLuint framebuffer() const { return m_framebuffer; }
    GLuint texture() const { return m_texture; }
    int size() const { return m_size; }

private:
    GLuint m_framebuffer = 0, m_texture = 0;
    int m_size = 0;
};

}  // namespace miasto::gl
