#pragma once
// A linked GLSL program built from a pair of shader files (NAME.vert.glsl,
// NAME.frag.glsl), each compiled behind the shared prologue: the version
// line, the world uniform block and the shading the world shaders share. A
// program that uses the world block reads it from binding kWorldBlock, one
// with an instance block from kInstanceBlock. A
// failed build leaves the log of the compiler or linker, named by the file,
// in `error`. Uniform locations are looked up once and kept.
#include "engine/desktop/Gl.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::desktop {

class ShaderProgram {
public:
    static constexpr GLuint kWorldBlock = 0;
    static constexpr GLuint kInstanceBlock = 1;

    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Build(std::string_view name, std::string_view prologue, std::string_view vertex, std::string_view fragment,
               std::string& error);

    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    GLint Loc(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::desktop
