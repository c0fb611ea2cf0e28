/*
 * Keeps one process-wide table of 32 layer names and answers lookups from it by linear search.
 * Masks are built by turning names into indices and those into bits.
 */
#include "engine/physics/Layers.h"

#include <array>

namespace engine {

namespace {
// Built on first use, so it is ready even for callers that run during static initialisation.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Ground";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match layer 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

std::int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::int32_t mask = 0;
    // An unknown name gives -1, for which LayerBit returns 0. "Default" and "UI" give 1 | 32 = 33.
    for (std::string_view n : names) mask |= LayerBit(NameToLayer(n));
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < kFirstUserLayer || layer >= kLayerCount || name.empty()) return false;
    const int existing = NameToLayer(name);
    // Giving a layer the name it already has is allowed.
    if (existing >= 0 && existing != layer) return false;
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

}  // namespace engine
