/*
 * Evaluates a gradient by sampling the colour keys and the alpha keys separately through one
 * shared template, then joining the two results. SetKeys clamps and sorts both lists, and the
 * binary search behind Evaluate relies on that order. A sample looks up the keys on either side of
 * the time and mixes them or holds the earlier one.
 */
#include "engine/core/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// NaN is tested first because std::clamp would hand it back unchanged, and a NaN key time would
// break the ordering that the sort needs.
float ClampTime(float t) { return std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f); }

// Index of the first key later than t in sorted keys (0 or size at the ends).
template <typename Key>
size_t UpperKey(const std::vector<Key>& keys, float t) {
    return static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), t,
                                                [](float v, const Key& k) { return v < k.time; }) -
                               keys.begin());
}

// Samples one channel family: `read` gives a key's value, `mix` blends two.
template <typename Key, typename Value, typename Read, typename Mix>
Value Sample(const std::vector<Key>& keys, float t, Gradient::Mode mode, Value none, Read read, Mix mix) {
    if (keys.empty()) return none;
    // With keys at 0, 0.5 and 1, t = 0.75 gives upper = 2: a is the key at 0.5, b the one at 1,
    // and the mix factor is 0.25 / 0.5 = 0.5.
    const size_t upper = UpperKey(keys, t);
    if (upper == 0) return read(keys.front());
    if (upper == keys.size()) return read(keys.back());
    const Key& a = keys[upper - 1];
    const Key& b = keys[upper];
    if (mode == Gradient::Mode::Fixed) return read(a);
    // a.time <= t < b.time, so the span is never zero.
    return mix(read(a), read(b), (t - a.time) / (b.time - a.time));
}

template <typename Key>
void Normalise(std::vector<Key>& keys) {
    for (Key& k : keys) k.time = ClampTime(k.time);
    // Keys that share a time keep the caller's order, which makes a hard step: the blend runs
    // towards the first of them, and from that time on the last one counts.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.time < y.time; });
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, Mode mode_)
    : mode(mode_) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::TwoColor(const Color& start, const Color& end) {
    return Gradient({{start, 0.0f}, {end, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    Normalise(colorKeys_);
    Normalise(alphaKeys_);
}

Color Gradient::Evaluate(float time) const {
    const float t = ClampTime(time);
    const Color rgb = Sample(
        colorKeys_, t, mode, Color(1.0f, 1.0f, 1.0f), [](const GradientColorKey& k) { return k.color; },
        [](const Color& a, const Color& b, float f) {
            return Color(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f);
        });
    const float alpha = Sample(
        alphaKeys_, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
        [](float a, float b, float f) { return a + (b - a) * f; });
    return Color(rgb.r, rgb.g, rgb.b, alpha);
}

}  // namespace engine
