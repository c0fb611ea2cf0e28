#pragma once
// The hint hand: swings its object left and right for ever, on real time so
// it keeps moving while the game is paused. One swing: to x 80 in 0.5 s, to
// x -80 in 1 s, back to 0 in 0.5 s, all linear.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Drumlisk {

class HandTween : public engine::Component {
public:
    static constexpr float Reach = 80.0f;

    void Start() override;
    const engine::tween::Sequence& Swing() const { return swing_; }

private:
    engine::tween::Sequence swing_;
};

}  // namespace Drumlisk
