#pragma once
// Keeps a drop shadow's colour at its graphic's colour times a fixed
// per-channel multiplier, writing only when the graphic's colour changes.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Shadow.h"

namespace Harrowmere {

class ShadowEffect : public engine::Component {
public:
    engine::Handle<engine::ui::Graphic> graphic;
    engine::Handle<engine::ui::Shadow> shadow;
    engine::Color multiplier;

    void Update() override;

private:
    engine::Color prevColor{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Harrowmere
