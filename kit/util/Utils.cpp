/*
 * Supplies chance rolls, random and averaged positions, angle easing and small scene operations.
 * The functions keep no state of their own: random draws come from the engine's global generator,
 * and the damping velocity is held by the caller. LerpAngle and SmoothDampAngle both take their
 * direction from DeltaAngle, and the vector versions apply them axis by axis.
 */
#include "kit/util/Utils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "kit/motion/Spline.h"

namespace Oskvane::GameKit::Utils {

using engine::Vector3;

// The integer upper bound is exclusive, so 101 lets 100 be drawn. A chance of 25 hits on 25 of the
// 100 values, 0 on none and 100 on all.
bool CalculateChance(int chance) { return engine::Random::Range(1, 101) <= chance; }

bool CalculateChance(float chance) { return engine::Random::Range(0.00001f, 100.0f) <= chance; }

float PercentToValue(float value) { return value / 100.0f; }

float PercentToMultiplier(float value) { return (100.0f - value) / 100.0f; }

Vector3 GetRandomPositionInBounds(const Bounds& box) {
    const Vector3 size = box.size();
    const float x = engine::Random::value();
    const float y = engine::Random::value();
    const float z = engine::Random::value();
    return {box.min.x + x * size.x, box.min.y + y * size.y, box.min.z + z * size.z};
}

float RandomRange(const engine::Vector2& range) { return engine::Random::Range(range.x, range.y); }

Vector3 RandomVector(float min, float max) {
    // Separate statements: the order of draws inside one initialiser list of a
    // constructor call is not something to lean on.
    const float x = engine::Random::Range(min, max);
    const float y = engine::Random::Range(min, max);
    const float z = engine::Random::Range(min, max);
    return {x, y, z};
}

bool RandomBool() { return engine::Random::Range(0, 2) == 0; }

float GetTotalDistance(const BezierSpline& spline) {
    float total = 0.0f;
    for (int k = 0; k <= 20; ++k) {
        const Vector3 a = spline.GetPoint(0.05f * static_cast<float>(k));
        const Vector3 b = spline.GetPoint(0.05f * static_cast<float>(k + 1));
        total += glm::distance(a, b);
    }
    return total;
}

Vector3 GetAverage(std::span<const Vector3> points) {
    Vector3 sum(0.0f);
    for (const Vector3& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

Vector3 GetAveregePos(std::span<engine::Transform* const> transforms) {
    std::vector<Vector3> positions;
    positions.reserve(transforms.size());
    // Every pointer in the span must be non-null, as it is dereferenced without a test.
    for (const engine::Transform* t : transforms) positions.push_back(t->position());
    return GetAverage(positions);
}

float NormalizeValue(float value, float min, float max) {
    // With limits 10 and 20, 15 gives 0.5, while 25 is first cut to 20 and gives 1.
    const float clamped = value < min ? min : (value > max ? max : value);
    return (clamped - min) / (max - min);
}

namespace {

// t wrapped into [0, length].
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }

// Signed shortest difference from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target) {
    // From 350 to 10 the raw difference of -340 wraps to 20; from 10 to 350 it is 340, which
    // becomes -20. Exactly 180 stays positive.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

}  // namespace

// The result is not wrapped back: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * std::clamp(t, 0.0f, 1.0f); }

Vector3 AngleLerp(const Vector3& a, const Vector3& b, float t) {
    return {LerpAngle(a.x, b.x, t), LerpAngle(a.y, b.y, t), LerpAngle(a.z, b.z, t)};
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // Written as a negation so that a NaN step also returns here, before velocity is touched.
    if (!(dt > 0.0f)) return current;
    // The goal is placed next to current and may leave the 0 to 360 range: from 350 towards 10 it
    // is 370.
    const float goal = current + DeltaAngle(current, target);
    // The floor keeps the division for omega away from zero.
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / time;
    const float x = omega * dt;
    // A cheap approximation of exp(-x), the decay over this step.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - goal;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = goal + (change + temp) * e;
    // The two tests agree when the step went past the goal in either direction: rising from 0 to a
    // goal of 10 with output 10.2 makes both true, falling to -10 with output -10.2 makes both
    // false.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = 0.0f;
    }
    return output;
}

Vector3 DampAngle(const Vector3& a, const Vector3& b, Vector3& currentVelocity, float t, float dt) {
    // Each axis eases by itself with its own velocity component, so the caller must pass the same
    // vector back on the next step.
    const float x = SmoothDampAngle(a.x, b.x, currentVelocity.x, t, dt);
    const float y = SmoothDampAngle(a.y, b.y, currentVelocity.y, t, dt);
    const float z = SmoothDampAngle(a.z, b.z, currentVelocity.z, t, dt);
    return {x, y, z};
}

Vector3 DampAngle(const Vector3& a, const Vector3& b, Vector3& currentVelocity, float t) {
    return DampAngle(a, b, currentVelocity, t, engine::Time::deltaTime());
}

void ClearChildren(engine::Transform& transform) {
    for (int i = transform.childCount() - 1; i >= 0; --i) {
        if (engine::Transform* child = transform.GetChild(i)) engine::Destroy(child->gameObject());
    }
}

bool CompareTags(const engine::Transform& transform, std::span<const std::string> tags) {
    const engine::GameObject& go = transform.gameObject();
    // Stops at the first match; an empty tag list gives false.
    return std::any_of(tags.begin(), tags.end(), [&go](const std::string& tag) { return go.CompareTag(tag); });
}

}  // namespace Oskvane::GameKit::Utils
