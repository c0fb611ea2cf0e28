/*
 * Keeps a material's named values in one map per type; the named getters go through Find and the
 * setters through Put, so a read never creates an entry. The maps are independent: one name may
 * hold a float and an int at once, and setting one leaves the other alone.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {
template <class M, class V>
V Find(const M& map, std::string_view name, V fallback) {
    // The maps' std::less<> comparator lets find take the string_view itself; Put builds a
    // std::string only when it inserts a new name.
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
template <class M, class V>
void Put(M& map, std::string_view name, V value) {
    auto it = map.find(name);
    if (it == map.end())
        map.emplace(std::string(name), std::move(value));
    else
        it->second = std::move(value);
}
}  // namespace

Material::Material(std::string name, Shading shading) : name_(std::move(name)), shading_(shading) {}

bool Material::HasProperty(std::string_view name) const {
    // A texture offset or scale alone does not make a name count as a property.
    return colors_.count(name) || floats_.count(name) || ints_.count(name) || textures_.count(name);
}

Color Material::GetColor(std::string_view name) const {
    const Color fallback = name == "_EmissionColor" ? Color(0.0f, 0.0f, 0.0f, 1.0f) : Color();
    return Find(colors_, name, fallback);
}
void Material::SetColor(std::string_view name, const Color& c) { Put(colors_, name, c); }
float Material::GetFloat(std::string_view name) const { return Find(floats_, name, 0.0f); }
void Material::SetFloat(std::string_view name, float v) { Put(floats_, name, v); }
int Material::GetInt(std::string_view name) const { return Find(ints_, name, 0); }
void Material::SetInt(std::string_view name, int v) { Put(ints_, name, v); }
TexturePtr Material::GetTexture(std::string_view name) const { return Find(textures_, name, TexturePtr()); }
void Material::SetTexture(std::string_view name, TexturePtr tex) { Put(textures_, name, std::move(tex)); }
Vector2 Material::GetTextureOffset(std::string_view name) const { return Find(offsets_, name, Vector2(0.0f)); }
void Material::SetTextureOffset(std::string_view name, const Vector2& o) { Put(offsets_, name, o); }
// Together with the zero offset above, an unset scale of 1 leaves texture coordinates unchanged.
Vector2 Material::GetTextureScale(std::string_view name) const { return Find(scales_, name, Vector2(1.0f)); }
void Material::SetTextureScale(std::string_view name, const Vector2& s) { Put(scales_, name, s); }

}  // namespace engine
