/*
 * Keeps a square depth texture that can be drawn into through its framebuffer and then sampled as
 * a shadow test. After create succeeds, bindForWriting sends depth into it, or copyFrom fills it
 * from another map. A failed create leaves it empty, with size 0.
 */
#include "platform/render/gl/GlShadowMap.h"

namespace miasto::gl {

GlShadowMap::~GlShadowMap() { destroy(); }

bool GlShadowMap::create(int size) {
    destroy();
    m_size = size;
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // Linear filtering blends the results of neighbouring comparisons, not the depths themselves.
    // It also avoids the default mipmap filter, for which this single-level texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map nothing is known to cast: its border is as far as depth goes, so reads lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    // A sample returns 1 where the reference is no deeper than the stored depth: against 0.4, a
    // reference of 0.39 reads lit and 0.5 reads shadowed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    // With no colour attached, both buffers are set to none so that the framebuffer can count as
    // complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) destroy();
    return complete;
}

void GlShadowMap::destroy() {
    if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
    if (m_texture) glDeleteTextures(1, &m_texture);
    m_framebuffer = m_texture = 0;
    m_size = 0;
}

// Changes the viewport as well as the framebuffer, so the caller must set both again before
// drawing elsewhere.
void GlShadowMap::bindForWriting() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_size, m_size);
}

void GlShadowMap::copyFrom(const GlShadowMap& source) const {
    // Asked once, on the first call, which needs a current context; the answer then serves every
    // map.
    static const bool copyImage = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
    if (copyImage) {
        glCopyImageSubData(source.m_texture, GL_TEXTURE_2D, 0, 0, 0, 0, m_texture, GL_TEXTURE_2D, 0, 0, 0, 0, m_size,
                           m_size, 1);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    // A depth blit requires nearest filtering and matching depth formats, which create gives every
    // map.
    glBlitFramebuffer(0, 0, m_size, m_size, 0, 0, m_size, m_size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

}  // namespace miasto::gl
