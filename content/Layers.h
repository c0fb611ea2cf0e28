#pragma once
// The physics layers and tags of the combat content, and the collision
// matrix between the layers. Walls stand on "Default": the soldiers' side
// rays look at that layer only, so nothing else that is solid may stand on
// it. Every unit has a layer of its own, so that the rays, the bullets'
// path tests and the contact pairs see only what they must:
//
//   layer          holds                                    collides with
//   0  Default     walls and solid scenery                  Soldier, Bullet
//   8  Ground      the track and arena floor                nothing that moves
//   9  Soldier     soldiers, bonus soldiers, take volumes   Default, Soldier
//   10 Bullet      the soldiers' bullets                    Default, Zombie
//   11 Zombie      zombies and the boss                     Bullet, Hazard
//   12 Hazard      triggers tagged "Damage"                 Zombie
//
// RegisterLayers names the game's layers and writes the matrix; it is
// idempotent and runs with the other content at start-up.
#include <cstdint>

#include "engine/physics/Layers.h"

namespace Harrowmere::Content {

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int Ground = 8;
inline constexpr int Soldier = 9;
inline constexpr int Bullet = 10;
inline constexpr int Zombie = 11;
inline constexpr int Hazard = 12;

inline constexpr const char* kSoldierName = "Soldier";
inline constexpr const char* kBulletName = "Bullet";
inline constexpr const char* kZombieName = "Zombie";
inline constexpr const char* kHazardName = "Hazard";

// What a bullet's path test looks at: walls and enemies.
inline constexpr std::int32_t kBulletMask = engine::LayerBit(Default) | engine::LayerBit(Zombie);
}  // namespace Layers

namespace Tags {
inline constexpr const char* Take = "Take";              // a squad member's take volume
inline constexpr const char* Wall = "Wall";              // kills a soldier that runs into it head-on
inline constexpr const char* WallMoving = "WallMoving";  // kills a soldier that touches it at all
inline constexpr const char* Damage = "Damage";          // hurts a zombie that enters it
}  // namespace Tags

void RegisterLayers();

}  // namespace Harrowmere::Content
