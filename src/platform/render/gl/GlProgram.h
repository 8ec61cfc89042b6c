// A linked GLSL program and its uniform look-ups. Internal to the render back end: it pulls
// in the GL headers, so nothing outside src/platform/render includes it.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace miasto::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false with the driver's log in error.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void destroy();
    void use() const { glUseProgram(m_id); }
    GLuint id() const { return m_id; }
    GLint uniform(const char* name);  // -1 when the program has no such (live) uniform

private:
    GLuint m_id = 0;
    std::unordered_map<std::string, GLint> m_uniforms;
};

}  // namespace miasto::gl
