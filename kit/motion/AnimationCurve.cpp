/*
 * Keeps keys sorted by strictly increasing time and interpolates between them. AddKey upholds that
 * order for the constructor and the factories alike, and evaluation depends on it for its binary
 * search and for segments of non-zero length. Evaluate maps a time outside the keys back into
 * their range, then EvaluateInside finds the segment and blends it.
 */
#include "kit/motion/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Oskvane::GameKit {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // Keys may come in any order; of two with the same time, the first one given stays.
    for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With equal times there is no slope, and AddKey then refuses the second key, leaving a
    // constant v0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    // Finds the first key not earlier than the new one, so a key with the same time can only be at
    // this spot.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN fails every comparison below, so it is answered here with the first key's value.
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    const float first = keys_.front().time;
    const float last = keys_.back().time;
    const float span = last - first;
    // The last key's time counts as inside, so a looping curve still gives its last value there
    // and wraps only beyond it.
    if (time >= first && time <= last) return EvaluateInside(time);
    const WrapMode mode = time < first ? preWrapMode : postWrapMode;
    // An infinite time cannot be wrapped into the range, so it holds the nearer end in the other
    // modes too.
    if (mode == WrapMode::Clamp || !std::isfinite(time)) return time < first ? keys_.front().value : keys_.back().value;
    const float offset = time - first;
    // With keys from 0 to 2, time 5 becomes 1; floor rounds downwards, so -0.5 becomes 1.5 and not
    // a negative time.
    if (mode == WrapMode::Loop) return EvaluateInside(first + (offset - span * std::floor(offset / span)));
    // PingPong: even runs forwards, odd runs backwards.
    const float run = std::floor(offset / span);
    // With keys from 0 to 2, time 2.5 is run 1 with 0.5 inside, read backwards at 1.5; time -0.5
    // is run -1 with 1.5 inside, read at 0.5.
    const float inside = offset - span * run;
    const bool backwards = std::fmod(std::fabs(run), 2.0f) == 1.0f;
    return EvaluateInside(first + (backwards ? span - inside : inside));
}

float AnimationCurve::EvaluateInside(float time) const {
    // Finds the first key strictly later, so a time exactly on a key starts the segment to its
    // right and dt stays above zero.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    if (right == keys_.end()) return keys_.back().value;
    if (right == keys_.begin()) return keys_.front().value;
    const Keyframe& a = *(right - 1);
    const Keyframe& b = *right;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights: h00 and h01 blend the two values and add up to 1, h10 and h11 blend the
    // slopes. Halfway they are 0.5, 0.5, 0.125 and -0.125.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace Oskvane::GameKit
