/*
 * Looks up named material properties by type. A missing name returns the caller's fallback and
 * adds no entry, so reading cannot change how two materials compare.
 */
#include "engine/ui/Material.h"

namespace engine::ui {

int Material::GetInt(std::string_view name, int fallback) const {
    const auto it = ints_.find(name);
    return it == ints_.end() ? fallback : it->second;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

Color Material::GetColor(std::string_view name, const Color& fallback) const {
    const auto it = colors_.find(name);
    return it == colors_.end() ? fallback : it->second;
}

}  // namespace engine::ui
