// An offscreen colour and depth framebuffer: the 3D scene drawn below the window's resolution,
// then stretched onto it.
#pragma once

#include <epoxy/gl.h>

namespace miasto::gl {

class GlRenderTarget {
public:
    GlRenderTarget() = default;
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // Keeps the buffers when the size is unchanged; false when the framebuffer is incomplete.
    bool ensure(int width, int height);
    void destroy();
    GLuint framebuffer() const { return m_framebuffer; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Stretches the colour onto the given framebuffer's (0, 0, width, height), filtered.
    void blitTo(GLuint target, int width, int height) const;

private:
    GLuint m_framebuffer = 0, m_color = 0, m_depth = 0;
    int m_width = 0, m_height = 0;
};

}  // namespace miasto::gl
