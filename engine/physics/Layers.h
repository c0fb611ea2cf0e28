#pragma once
// Named layers (0..31) and masks of layers. The names are project settings:
// the engine's own at 0..7 ("Default" = 0, "Ignore Raycast" = 2, "UI" = 5)
// and the game's from 8 on ("Ground" = 8); content may name more at start-up.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    std::int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::int32_t v) : value(v) {}
    constexpr operator std::int32_t() const { return value; }

    static constexpr int kLayerCount = 32;
    static constexpr int kFirstUserLayer = 8;

    // -1 for a name no layer carries.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The bits of the named layers; unknown names add nothing.
    static std::int32_t GetMask(std::initializer_list<std::string_view> names);
    // Names a game layer (8..31). Refused for engine layers, out-of-range
    // indices, empty names and names already used by another layer.
    static bool SetLayerName(int layer, std::string name);
};

inline constexpr std::int32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? static_cast<std::int32_t>(1u << static_cast<unsigned>(layer)) : 0;
}

}  // namespace engine
