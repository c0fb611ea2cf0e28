#pragma once
// A material: a shading model plus named properties ("_Color",
// "_EmissionColor", "_MainTex" with its offset and scale, "_StencilComp").
// Materials are shared by pointer; a renderer's material() makes its own
// copy on first use, as game code expects when it recolours one wall.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    enum class Shading { Lit, Unlit, Particle, Interface };
    enum class Blend { Opaque, Alpha, Additive };

    explicit Material(std::string name = "Material", Shading shading = Shading::Lit);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Shading shading() const { return shading_; }
    void SetShading(Shading s) { shading_ = s; }
    Blend blend() const { return blend_; }
    void SetBlend(Blend b) { blend_ = b; }
    // Drawn after the opaque queue, back to front.
    bool transparent() const { return blend_ != Blend::Opaque; }

    // "_Color", white by default.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }

    bool HasProperty(std::string_view name) const;
    // Unknown colours read as white, except "_EmissionColor", which reads black.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& c);
    float GetFloat(std::string_view name) const;  // 0 when unset
    void SetFloat(std::string_view name, float v);
    int GetInt(std::string_view name) const;  // 0 when unset
    void SetInt(std::string_view name, int v);

    TexturePtr GetTexture(std::string_view name) const;  // null when unset
    void SetTexture(std::string_view name, TexturePtr tex);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureScale(std::string_view name) const;  // (1, 1) when unset
    void SetTextureScale(std::string_view name, const Vector2& scale);

    // "_MainTex" shorthands.
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr tex) { SetTexture("_MainTex", std::move(tex)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }

private:
    using Key = std::less<>;
    std::string name_;
    Shading shading_;
    Blend blend_ = Blend::Opaque;
    std::map<std::string, Color, Key> colors_;
    std::map<std::string, float, Key> floats_;
    std::map<std::string, int, Key> ints_;
    std::map<std::string, TexturePtr, Key> textures_;
    std::map<std::string, Vector2, Key> offsets_;
    std::map<std::string, Vector2, Key> scales_;
};

using MaterialPtr = std::shared_ptr<Material>;

// Stencil comparison values as "_StencilComp" holds them.
enum class StencilCompare { Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6, GreaterEqual = 7, Always = 8 };

}  // namespace engine
