#pragma once
// Pseudo-random numbers, identical on every build and platform: xorshift128
// seeded through a 32-bit LCG-style expansion.
//
// Range rules: Range(int a, int b) gives a <= x < b (a when b <= a);
// Range(float a, float b) gives a <= x <= b; value() gives 0 <= x <= 1.
// Each of these consumes exactly one 32-bit draw; the vector helpers consume
// a fixed number (stated beside each), so callers can count draws.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Rng {
public:
    explicit Rng(int seed = 0) { Seed(seed); }
    void Seed(int seed);

    std::uint32_t NextUInt();  // one raw draw
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    float value();
    Vector2 insideUnitCircle();  // 2 draws
    Vector3 insideUnitSphere();  // 3 draws
    Vector3 onUnitSphere();      // 2 draws

    std::uint64_t DrawCount() const { return draws_; }

    struct State {
        std::uint32_t x, y, z, w;
    };
    State GetState() const { return {x_, y_, z_, w_}; }
    void SetState(const State& s) {
        x_ = s.x;
        y_ = s.y;
        z_ = s.z;
        w_ = s.w;
    }

private:
    std::uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
    std::uint64_t draws_ = 0;
};

// The engine's single global generator.
namespace Random {
Rng& Global();
inline void InitState(int seed) { Global().Seed(seed); }
inline int Range(int minInclusive, int maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
inline float Range(float minInclusive, float maxInclusive) { return Global().Range(minInclusive, maxInclusive); }
inline float value() { return Global().value(); }
inline Vector2 insideUnitCircle() { return Global().insideUnitCircle(); }
inline Vector3 insideUnitSphere() { return Global().insideUnitSphere(); }
inline Vector3 onUnitSphere() { return Global().onUnitSphere(); }
inline std::uint64_t DrawCount() { return Global().DrawCount(); }
}  // namespace Random

}  // namespace engine
