#pragma once
// A sprite drawn in its rect, whole or filled part way (progress bars,
// radial timers). The fill amount is clamped to [0, 1].
#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left = 0, Right = 1. Vertical: Bottom = 0, Top = 1.
    // Radial360: Bottom = 0, Right = 1, Top = 2, Left = 3 (where the sweep begins).
    enum Origin : int { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum RadialOrigin : int { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    const std::string& sprite() const { return sprite_; }  // resource name; empty draws plain colour
    void SetSprite(std::string name) { sprite_ = std::move(name); }

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw) { fillClockwise_ = cw; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

    void PopulateMesh(std::vector<UIVertex>& out) const override;

private:
    void PopulateLinearFill(std::vector<UIVertex>& out) const;
    void PopulateRadialFill(std::vector<UIVertex>& out) const;

    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
