/*
 * Gives each renderer its own editable material by copying the shared one on demand, and picks the
 * material to draw with.
 */
#include "engine/render/Renderer.h"

namespace engine {

Material& Renderer::material() {
    if (!instance_ || instance_ != shared_) {
        instance_ = shared_ ? std::make_shared<Material>(*shared_) : std::make_shared<Material>();
        shared_ = instance_;
    }
    return *instance_;
}

const Material& Renderer::drawnMaterial() const {
    static const Material fallback("Default");
    return shared_ ? *shared_ : fallback;
}

}  // namespace engine
