#include "engine/desktop/render/ShaderProgram.h"

namespace engine::desktop {

namespace {

// A shader's or a program's status; when false, `error` is `what` and the info log.
bool Succeeded(GLuint id, GLenum status, PFNGLGETSHADERIVPROC getStatus, PFNGLGETSHADERINFOLOGPROC getLog, const std::string& what,
               std::string& error) {
    GLint ok = 0;
    getStatus(id, status, &ok);
    if (ok) return true;
    char log[1024] = {};
    getLog(id, sizeof log, nullptr, log);
    error = what + ": " + log;
    return false;
}

GLuint Compile(GLenum type, std::string_view prologue, const ShaderProgram::Stage& stage, std::string& error) {
    const GLuint s = glCreateShader(type);
    const char* parts[] = {prologue.data(), stage.source.data()};
    const GLint lengths[] = {static_cast<GLint>(prologue.size()), static_cast<GLint>(stage.source.size())};
    glShaderSource(s, 2, parts, lengths);
    glCompileShader(s);
    if (Succeeded(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, std::string(stage.name), error)) return s;
    glDeleteShader(s);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() { glDeleteProgram(id_); }

bool ShaderProgram::Build(std::string_view prologue, const Stage& vertex, const Stage& fragment, std::string& error) {
    const GLuint v = Compile(GL_VERTEX_SHADER, prologue, vertex, error);
    if (!v) return false;
    const GLuint f = Compile(GL_FRAGMENT_SHADER, prologue, fragment, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    glDeleteShader(v);
    glDeleteShader(f);
    return Succeeded(id_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                     std::string(vertex.name) + " + " + std::string(fragment.name), error);
}

GLint ShaderProgram::Loc(const char* name) {
    const auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint l = glGetUniformLocation(id_, name);
    locations_.emplace(name, l);
    return l;
}

}  // namespace engine::desktop
