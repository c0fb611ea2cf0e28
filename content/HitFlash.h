#pragma once
// Flashes a unit for a moment whenever its hit points drop: the hit that
// art asks every target to show. It watches the IDamageable on its own
// object once per frame (after the frame's damage is done) and lights the
// emission of the listed renderers' own materials — white at `strength`, or
// with `inOwnColour` each material's own colour times `strength` — fading
// back over `duration` seconds of game time. A hit while lit, or within `rest`
// after a flash, shows nothing new: under steady fire a unit blinks and
// keeps its own colour most of the time instead of turning white. Renderers
// that currently show a shared material (a gray bonus soldier) are left
// alone.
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
    float rest = 0.12f;
    float strength = 0.85f;
    bool inOwnColour = false;

    bool Lit() const { return left_ > 0.0f; }

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Light();
    void Fade(float share);  // 1 = full flash, 0 = the own colours
    void Restore();

    IDamageable* target_ = nullptr;
    float lastHP_ = 0.0f;
    float left_ = 0.0f;    // of the flash
    float resting_ = 0.0f;  // after it
    struct Lit_ {
        engine::MaterialPtr material;
        engine::Color emission;  // its own, restored after
        engine::Color flash;     // at the height of the flash
    };
    std::vector<Lit_> lit_;
};

}  // namespace Harrowmere::Content
