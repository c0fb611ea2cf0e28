#pragma once
// Easing curves: each maps linear progress 0..1 to eased progress, with
// f(0) = 0 and f(1) = 1 (Back and Elastic overshoot in between).
namespace engine::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
};

// The ease of every tween that is not given one: quick start, soft landing.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress of `t`; `t` is clamped to [0, 1] first.
float Evaluate(Ease ease, float t);

}  // namespace engine::tween
