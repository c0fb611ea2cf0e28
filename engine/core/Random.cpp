/*
 * Generates repeatable random numbers with a xorshift over four words that Seed fills. Ranges,
 * floats and points all draw through NextUInt, so a result depends on the seed and on the number
 * of earlier draws. A point inside the circle costs two draws, one inside the sphere three.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PortableMath.h"

namespace engine {

void Rng::Seed(int seed) {
    std::uint32_t s = static_cast<std::uint32_t>(seed);
    x_ = s;
    y_ = x_ * 1812433253u + 1u;
    z_ = y_ * 1812433253u + 1u;
    w_ = z_ * 1812433253u + 1u;
}

std::uint32_t Rng::NextUInt() {
    ++draws_;
    const std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

int Rng::Range(int minInclusive, int maxExclusive) {
    // Drawn before the range check, so an empty range still advances the sequence by one.
    const std::uint32_t r = NextUInt();
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Rng::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) * (1.0f / 8388607.0f); }

float Rng::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

Vector2 Rng::insideUnitCircle() {
    const float angle = value() * 6.28318530718f;
    // The square root spreads points evenly by area: radii below 0.5 come up a quarter of the
    // time.
    const float radius = std::sqrt(value());
    return {portable::Cos(angle) * radius, portable::Sin(angle) * radius};
}

Vector3 Rng::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = value() * 6.28318530718f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * portable::Cos(angle), r * portable::Sin(angle), z};
}

Vector3 Rng::insideUnitSphere() {
    const Vector3 dir = onUnitSphere();
    // Volume grows with the cube of the radius, hence the cube root.
    return dir * portable::Cbrt(value());
}

Rng& Random::Global() {
    static Rng global(0);
    return global;
}

}  // namespace engine
