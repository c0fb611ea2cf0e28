#pragma once
// The render settings an interface graphic is drawn with: a named shader and
// a bag of integer, float and colour properties. Renderers read the stencil
// properties below; graphics under masks get them filled in.
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Math.h"

namespace engine::ui {

// Stencil comparison values of "_StencilComp".
enum class CompareFunction : int {
    Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4,
    Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8
};

class Material {
public:
    static constexpr const char* kStencilComp = "_StencilComp";  // CompareFunction
    static constexpr const char* kStencil = "_Stencil";          // reference value
    static constexpr const char* kStencilOp = "_StencilOp";      // 0 keep, 2 replace
    static constexpr const char* kStencilReadMask = "_StencilReadMask";
    static constexpr const char* kStencilWriteMask = "_StencilWriteMask";
    static constexpr const char* kColorMask = "_ColorMask";      // 15 all channels, 0 none

    Material() = default;
    explicit Material(std::string shaderName) : shader_(std::move(shaderName)) {}

    const std::string& shader() const { return shader_; }
    void SetShader(std::string s) { shader_ = std::move(s); }

    bool HasInt(std::string_view name) const { return ints_.find(name) != ints_.end(); }
    int GetInt(std::string_view name, int fallback = 0) const;
    void SetInt(std::string_view name, int value) { ints_[std::string(name)] = value; }
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    Color GetColor(std::string_view name, const Color& fallback = Color()) const;
    void SetColor(std::string_view name, const Color& value) { colors_[std::string(name)] = value; }

    bool operator==(const Material&) const = default;

private:
    std::string shader_ = "UI/Default";
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine::ui
