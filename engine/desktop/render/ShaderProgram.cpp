/*
 * Compiles a vertex and a fragment shader behind a common prologue, links them and ties the
 * uniform blocks to fixed binding points. Each stage reports failure through its return value and
 * the caller's `error` string, and a failed step ends the build. Uniform lookups need a program
 * that has linked.
 */
#include "engine/desktop/render/ShaderProgram.h"

#include <string>

namespace engine::desktop {

namespace {

// A shader's or a program's status; when false, `error` is `what` and the info log.
bool Succeeded(GLuint id, GLenum status, PFNGLGETSHADERIVPROC getStatus, PFNGLGETSHADERINFOLOGPROC getLog, const std::string& what,
               std::string& error) {
    // Starts at 0 so that a status query that writes nothing counts as failure.
    GLint ok = 0;
    getStatus(id, status, &ok);
    if (ok) return true;
    char log[1024] = {};
    getLog(id, sizeof log, nullptr, log);
    error = what + ": " + log;
    return false;
}

// The file's own line numbers in the log: the prologue is source string 0, the file string 1.
GLuint Compile(GLenum type, std::string_view prologue, std::string_view source, const std::string& file, std::string& error) {
    const GLuint s = glCreateShader(type);
    constexpr std::string_view kRestart = "#line 1 1\n";
    // OpenGL ES: its own version line, and the precision desktop GLSL implies.
    constexpr std::string_view kDesktopVersion = "#version 330 core\n";
    constexpr std::string_view kEsVersion = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    // Declared out here because `prologue` may come to view it, and must stay valid until
    // glShaderSource has copied the text.
    std::string es;
    if constexpr (kGles) {
        if (prologue.starts_with(kDesktopVersion)) {
            es = std::string(kEsVersion) + std::string(prologue.substr(kDesktopVersion.size()));
            prologue = es;
        }
    }
    const char* parts[] = {prologue.data(), kRestart.data(), source.data()};
    // Explicit lengths, since a string_view need not end in a null character.
    const GLint lengths[] = {static_cast<GLint>(prologue.size()), static_cast<GLint>(kRestart.size()), static_cast<GLint>(source.size())};
    glShaderSource(s, 3, parts, lengths);
    glCompileShader(s);
    if (Succeeded(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, file, error)) return s;
    glDeleteShader(s);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() { glDeleteProgram(id_); }

bool ShaderProgram::Build(std::string_view name, std::string_view prologue, std::string_view vertex, std::string_view fragment,
                          std::string& error) {
    const std::string file(name);
    const GLuint v = Compile(GL_VERTEX_SHADER, prologue, vertex, file + ".vert.glsl", error);
    if (!v) return false;
    const GLuint f = Compile(GL_FRAGMENT_SHADER, prologue, fragment, file + ".frag.glsl", error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, v);
    glAttachShader(id_, f);
    glLinkProgram(id_);
    // An attached shader is only marked for deletion here; GL frees it along with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    // On a failed link `id_` keeps the program, and the destructor deletes it.
    if (!Succeeded(id_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, file + " program", error)) return false;
    // GLSL 3.30 cannot name the binding in the source.
    if (const GLuint block = glGetUniformBlockIndex(id_, "World"); block != GL_INVALID_INDEX) glUniformBlockBinding(id_, block, kWorldBlock);
    // A program without an active block of this name gives GL_INVALID_INDEX and is left alone.
    if (const GLuint block = glGetUniformBlockIndex(id_, "Instances"); block != GL_INVALID_INDEX)
        glUniformBlockBinding(id_, block, kInstanceBlock);
    return true;
}

GLint ShaderProgram::Loc(const char* name) {
    const auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    const GLint l = glGetUniformLocation(id_, name);
    // A name that is not an active uniform is kept too, as -1, which the glUniform calls silently
    // ignore.
    locations_.emplace(name, l);
    return l;
}

}  // namespace engine::desktop
