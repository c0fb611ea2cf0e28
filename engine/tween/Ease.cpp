/*
 * Turns linear progress into eased progress as a pure function of curve and time, with no state
 * kept. Evaluate clamps the input, settles both ends itself and then picks a formula; the bounce
 * curves and the general power curves go through helpers that expect a t already within 0 to 1.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PortableMath.h"

namespace engine::tween {

namespace {

constexpr float kPi = 3.14159265358979f;
// With this constant OutBack peaks about 10 percent past the target, near t = 0.58.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas, joined where they reach 1: at t = 1/2.75, 2/2.75 and 2.5/2.75, with the last one
// ending at t = 1. The added constants are the low points of the later bounces.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Polynomial in, out and in-out of a given power.
float InPow(float t, int p) { return portable::Pow(t, static_cast<float>(p)); }
float OutPow(float t, int p) { return 1.0f - portable::Pow(1.0f - t, static_cast<float>(p)); }
// Two mirrored halves meeting at 0.5: power 2 gives 0.125 at t = 0.25 and 0.875 at t = 0.75.
float InOutPow(float t, int p) {
    return t < 0.5f ? 0.5f * portable::Pow(2.0f * t, static_cast<float>(p))
                    : 1.0f - 0.5f * portable::Pow(2.0f - 2.0f * t, static_cast<float>(p));
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The ends are exact for every curve, so a finished tween lands on its value.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - portable::Cos(t * kPi * 0.5f);
        case Ease::OutSine: return portable::Sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -0.5f * (portable::Cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        // Tends to 2^-10, about 0.001, near t = 0; the early return is what makes the start exact.
        case Ease::InExpo: return portable::Pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - portable::Pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * portable::Pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * portable::Pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case Ease::InOutBack: {
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
            u -= 2.0f;
            return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
        }
        // The out curve mirrored in both time and value.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::InElastic: {
            constexpr float c = 2.0f * kPi / 3.0f;
            // Towards t = 1 the sine's angle nears -0.75 * 2pi/3 = -pi/2, so the product nears 1;
            // the sine repeats every 0.3 of t.
            return -portable::Pow(2.0f, 10.0f * t - 10.0f) * portable::Sin((t * 10.0f - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2.0f * kPi / 3.0f;
            return portable::Pow(2.0f, -10.0f * t) * portable::Sin((t * 10.0f - 0.75f) * c) + 1.0f;
        }
    }
    // Reached only by a value outside the enumerators, which is treated as linear.
    return t;
}

}  // namespace engine::tween
