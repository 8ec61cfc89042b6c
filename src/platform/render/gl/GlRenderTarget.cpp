/*
 * Holds a colour and a depth renderbuffer behind one framebuffer and rebuilds them only when the
 * size changes. Call ensure first, draw into framebuffer(), then blitTo stretches the colour onto
 * its target. Renderbuffers are enough because the result is blitted and not sampled.
 */
#include "platform/render/gl/GlRenderTarget.h"

namespace miasto::gl {

GlRenderTarget::~GlRenderTarget() { destroy(); }

bool GlRenderTarget::ensure(int width, int height) {
    if (m_framebuffer && width == m_width && height == m_height) return true;
    destroy();
    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenRenderbuffers(1, &m_color);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // This puts the earlier draw framebuffer back for both drawing and reading, before a failure
    // can delete the new one.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        destroy();
        return false;
    }
    // The size is recorded only on success, so a failed ensure leaves the target empty and the
    // next call tries again.
    m_width = width;
    m_height = height;
    return true;
}

void GlRenderTarget::destroy() {
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    GLuint buffers[] = {m_color, m_depth};
    if (m_color || m_depth) glDeleteRenderbuffers(2, buffers);
    m_framebuffer = m_color = m_depth = 0;
    m_width = m_height = 0;
}

void GlRenderTarget::blitTo(GLuint target, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Only colour is copied: GL refuses a depth blit with linear filtering.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // The target stays bound, so later drawing lands on top of the stretched picture.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace miasto::gl
