#pragma once
// A curve of keys with tangents, evaluated with cubic Hermite segments
// between neighbouring keys. Outside its keys the curve follows its wrap
// modes: Clamp (the default) holds the first or last key's value, Loop
// repeats the keyed range, PingPong runs it back and forth. An infinite
// tangent on either side of a segment makes it a step (the left key's value
// until the right key). No keys: 0; one key: its value everywhere.
#include <vector>

namespace Oskvane::GameKit {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
public:
    enum class WrapMode { Clamp, Loop, PingPong };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between two points (both tangents equal to its slope).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: a smooth S between two points.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    // Inserts a key in time order; -1 (and nothing changes) when a key already
    // has that time or the time is not a finite number. Otherwise its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    void RemoveKey(int index);  // out-of-range indices are ignored
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    float EvaluateInside(float time) const;
    std::vector<Keyframe> keys_;
};

}  // namespace Oskvane::GameKit
