/*
 * Compiles two shader sources, links them into a program and remembers uniform locations by name.
 * Locations belong to one linked program, so build drops the old program and its cache together.
 * After a failed build the id is 0 and the error text says which stage failed.
 */
#include "platform/render/gl/GlProgram.h"

namespace miasto::gl {

namespace {

// Returns a shader the caller must delete, or 0 with the log in error. Logs past 2047 characters
// are cut.
GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() { destroy(); }

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    destroy();
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    m_id = glCreateProgram();
    glAttachShader(m_id, vs);
    glAttachShader(m_id, fs);
    glLinkProgram(m_id);
    // A shader still attached is only marked here and goes when the program does, so this serves a
    // failed link as well.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(m_id, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        destroy();
        return false;
    }
    return true;
}

void GlProgram::destroy() {
    if (m_id) glDeleteProgram(m_id);
    m_id = 0;
    m_uniforms.clear();
}

// Needs a built program. A location of -1 is cached too, so a missing name is asked for only once.
GLint GlProgram::uniform(const char* name) {
    auto it = m_uniforms.find(name);
    if (it != m_uniforms.end()) return it->second;
    GLint location = glGetUniformLocation(m_id, name);
    m_uniforms.emplace(name, location);
    return location;
}

}  // namespace miasto::gl
