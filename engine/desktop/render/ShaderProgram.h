#pragma once
// A linked GLSL program. Each stage's source is compiled behind the shared
// prologue (the version line, the world uniform block and the shading the
// world shaders share), so a shader file holds only its own stage. A failed
// build leaves the compiler's or linker's log, named by the stage, in
// `error`. Uniform locations are looked up once and kept.
#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::desktop {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    struct Stage {
        std::string_view name;  // for the error message
        std::string_view source;
    };
    bool Build(std::string_view prologue, const Stage& vertex, const Stage& fragment, std::string& error);

    GLuint id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    GLint Loc(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::desktop
