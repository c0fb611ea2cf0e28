#pragma once
// A scene that shows off the renderer: a stretch of track with walls that
// carry hit-point numbers, a squad, zombies, trees, coins, particles, fog and
// an interface with an image, a filled bar, a coloured label and a button.
// Registered under the name "Showcase" (harrowmere --scene Showcase).
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace Harrowmere::Content {

inline constexpr const char* kShowcaseScene = "Showcase";

// Registers the scene once per world; a second call does nothing.
void RegisterShowcase(engine::World& world);
// Builds it into the world (what loading the scene runs).
void BuildShowcase(engine::World& world);

// Fixed points of the scene that a picture of it can be checked against.
namespace Showcase {
inline constexpr engine::Vector3 kRedWallCentre{0.0f, 1.0f, 14.0f};
inline constexpr engine::Color kRedWall{0.9f, 0.12f, 0.1f, 1.0f};
inline constexpr engine::Color kSky{0.55f, 0.75f, 0.95f, 1.0f};
inline constexpr engine::Color kPanel{0.1f, 0.1f, 0.2f, 1.0f};
inline constexpr engine::Color kBarFill{0.2f, 0.85f, 0.3f, 1.0f};
inline constexpr engine::Color kButton{0.95f, 0.6f, 0.1f, 1.0f};
inline constexpr float kBarFillAmount = 0.6f;
inline constexpr engine::Color kBadge{0.15f, 0.3f, 0.8f, 1.0f};
inline constexpr engine::Color kStripe{0.9f, 0.1f, 0.8f, 1.0f};
inline constexpr const char* kCheckerTexture = "Showcase/Checker";
inline constexpr engine::Color kCheckerA{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kCheckerB{0.0f, 0.0f, 0.0f, 1.0f};
}  // namespace Showcase

}  // namespace Harrowmere::Content
