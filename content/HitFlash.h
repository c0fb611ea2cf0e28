#pragma once
// Flashes a unit white for a moment whenever its hit points drop: the hit
// that art asks every target to show. It watches the IDamageable on its own
// object once per frame (after the frame's damage is done) and lights the
// emission of the listed renderers' own materials for `duration` seconds of
// game time; renderers that currently show a shared material (a gray bonus
// soldier) are left alone. Later hits while lit extend the flash.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Harrowmere {
class IDamageable;
}

namespace Harrowmere::Content {

class HitFlash : public engine::Component {
public:
    std::vector<engine::Handle<engine::Renderer>> renderers;
    float duration = 0.08f;
    engine::Color flash{0.85f, 0.85f, 0.85f, 1.0f};

    bool Lit() const { return left_ > 0.0f; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Light();
    void Restore();

    IDamageable* target_ = nullptr;
    float lastHP_ = 0.0f;
    float left_ = 0.0f;
    struct Lit_ {
        engine::MaterialPtr material;
        engine::Color emission;
    };
    std::vector<Lit_> lit_;
};

}  // namespace Harrowmere::Content
