#pragma once
// Tints a target graphic after the brightness (and optionally the alpha) of
// another graphic's colour, or of a button's current tint, keeping the
// target's own hue: a label dims with its button's disabled tint. It writes
// the target only when the followed colour changes, so other code may
// recolour the target in between.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace Harrowmere {

class ColorLookUp : public engine::Component {
public:
    engine::Handle<engine::ui::Graphic> lookGraphic;  // followed first when set
    engine::Handle<engine::ui::Button> lookButton;    // followed when lookGraphic is not set
    engine::Handle<engine::ui::Graphic> targetGraphic;
    bool lookValue = true;
    bool lookAlpha = false;

    // The colour followed now; false when there is nothing to follow.
    bool FollowedColor(engine::Color& out) const;

    void Start() override;
    void Update() override;

private:
    engine::Color startColor;
    engine::Color prevColor{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Harrowmere
