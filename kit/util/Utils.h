#pragma once
// Small stateless helpers shared by the whole game. Other areas add their own
// members to this namespace in their own headers (UtilsAudio.h, UtilsScene.h).
//
// Random draws: every helper that takes no generator draws from the engine's
// global one, and the number and order of its draws is fixed (stated beside
// each), because seeded levels replay the same sequence. Shuffle draws only
// from the generator it is given.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace engine {
class Transform;
}

namespace Oskvane::GameKit {
class BezierSpline;
}

namespace Oskvane::GameKit::Utils {

// An axis-aligned box given by its two corners (min <= max on every axis).
struct Bounds {
    engine::Vector3 min{0.0f};
    engine::Vector3 max{0.0f};
    engine::Vector3 size() const { return max - min; }
};

// --- chance and percentages -------------------------------------------------

// One integer draw r in [1, 100]; true when r <= chance.
bool CalculateChance(int chance);
// One float draw r in [0.00001, 100]; true when r <= chance (so 0 never hits).
bool CalculateChance(float chance);
// value / 100.
float PercentToValue(float value);
// (100 - value) / 100, unclamped: 25 gives 0.75, 150 gives -0.5.
float PercentToMultiplier(float value);

// --- random values ----------------------------------------------------------

// Three unit draws, x then y then z: min + draw * size on each axis.
engine::Vector3 GetRandomPositionInBounds(const Bounds& box);
// One float draw in [range.x, range.y].
float RandomRange(const engine::Vector2& range);
// Three float draws in [min, max], x then y then z.
engine::Vector3 RandomVector(float min, float max);
// One integer draw in [0, 2); true when it is 0.
bool RandomBool();

// One integer draw r in [0, count); the element at r. An empty list still
// costs its one draw and answers a value-initialised element, so a missing
// authored list never reads out of bounds.
template <class List>
auto RandomElement(const List& list) -> typename List::value_type {
    const int count = static_cast<int>(list.size());
    const int r = engine::Random::Range(0, count);
    if (count == 0) return typename List::value_type{};
    return list[static_cast<size_t>(r)];
}

// Exchanges the elements at i and j. Indices outside the list leave it as it is.
template <class List>
void Swap(List& list, int i, int j) {
    const int count = static_cast<int>(list.size());
    if (i < 0 || j < 0 || i >= count || j >= count) return;
    auto saved = std::move(list[static_cast<size_t>(i)]);
    list[static_cast<size_t>(i)] = std::move(list[static_cast<size_t>(j)]);
    list[static_cast<size_t>(j)] = std::move(saved);
}

// For k = n down to 1: j = rnd.Range(0, k), then Swap(list, 0, j). Exactly n
// draws from `rnd` (none for an empty list, one for a single element) and
// none from the global generator. Not Fisher-Yates: the first element is the
// one exchanged each pass, and the scenery order the game is tuned on
// depends on that.
template <class List>
void Shuffle(List& list, engine::Rng& rnd) {
    const int n = static_cast<int>(list.size());
    for (int k = n; k >= 1; --k) Swap(list, 0, rnd.Range(0, k));
}

// --- geometry ---------------------------------------------------------------

// Sum over k = 0..20 of |P(0.05 k) - P(0.05 (k + 1))|; the last chord asks for
// t = 1.05, which the spline answers with its end point, so this is the
// 20-chord polyline from t = 0 to t = 1.
float GetTotalDistance(const BezierSpline& spline);

// Component-wise sum in list order divided by the count (NaN for an empty list).
engine::Vector3 GetAverage(std::span<const engine::Vector3> points);
// GetAverage of the transforms' world positions, in list order.
engine::Vector3 GetAveregePos(std::span<engine::Transform* const> transforms);

// (clamp(value, min, max) - min) / (max - min); needs min < max.
float NormalizeValue(float value, float min, float max);

// --- angles (degrees) -------------------------------------------------------

// Interpolates a towards b along the shorter arc with t clamped to [0, 1]:
//   d = repeat(b - a, 360), d -= 360 if d > 180, result a + d * clamp01(t).
float LerpAngle(float a, float b, float t);
// LerpAngle on each of x, y, z.
engine::Vector3 AngleLerp(const engine::Vector3& a, const engine::Vector3& b, float t);

// Critically damped spring towards `target` along the shorter arc, with no
// speed limit. With T = max(smoothTime, 0.0001), w = 2 / T, x = w * dt,
// e = 1 / (1 + x + 0.48 x^2 + 0.235 x^3) and target' = current + delta(current,
// target), c = current - target':
//   tmp = (v + w c) dt;  v' = (v - w tmp) e;  out = target' + (c + tmp) e,
// and an overshoot past target' snaps to it with v' = 0. dt <= 0 leaves
// both the angle and `velocity` as they are.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);
// SmoothDampAngle on x, then y, then z, with the frame's time step; the
// matching component of `currentVelocity` is read and updated in place.
engine::Vector3 DampAngle(const engine::Vector3& a, const engine::Vector3& b, engine::Vector3& currentVelocity,
                          float t);
engine::Vector3 DampAngle(const engine::Vector3& a, const engine::Vector3& b, engine::Vector3& currentVelocity,
                          float t, float dt);

// --- scene ------------------------------------------------------------------

// Destroys every child object, from the last index down to 0. The children
// go at the end of the frame and are still counted until then.
void ClearChildren(engine::Transform& transform);
// True when the transform's object carries any of `tags`, tested in order.
bool CompareTags(const engine::Transform& transform, std::span<const std::string> tags);

}  // namespace Oskvane::GameKit::Utils
