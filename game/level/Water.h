#pragma once
// Scrolling water: moves the "_MainTex" offset of its renderer's material
// by scrollSpeed texture units per second of game time, each frame. The
// offset keeps growing; textures repeat, so only its fraction shows.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace Harrowmere {

class Water : public engine::Component {
public:
    // --- authored ------------------------------------------------------------
    engine::Handle<engine::MeshRenderer> meshRenderer;
    engine::Vector2 scrollSpeed{0.0f, 0.0f};

    engine::Vector2 Offset() const { return offset; }

    void Update() override;

private:
    engine::Vector2 offset{0.0f, 0.0f};
};

}  // namespace Harrowmere
