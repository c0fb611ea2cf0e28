#pragma once
// The combat's effect templates in the folder "Effects": the soldiers'
// shots (muzzle flash plus the bullet), bullet hits, the zombies' blows,
// and the deaths of every unit kind, which burst into chunky bits in the
// unit's own colours. Short lives keep them under the spawner's cap of 40;
// only the boss's death is important (the player must always see it).
// Hits, blows and deaths carry their sounds (content/EffectSound.h), each
// ending within its effect's life.
//
// The shots need the bullet component of the combat code and are
// registered with the soldiers (content/Soldiers.h); this file holds the
// rest and the pieces the shots are made of.
#include <string>

#include "content/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace Harrowmere::Content {

namespace Effects {
inline constexpr const char* kBulletHit = "BulletHit";
inline constexpr const char* kHeavyHit = "HeavyHit";
inline constexpr const char* kClawHit = "ClawHit";
inline constexpr const char* kSlamHit = "SlamHit";
inline constexpr const char* kBossSlam = "BossSlam";
inline constexpr const char* kWalkerDeath = "WalkerDeath";
inline constexpr const char* kRunnerDeath = "RunnerDeath";
inline constexpr const char* kBruteDeath = "BruteDeath";
inline constexpr const char* kTrackZombieDeath = "TrackZombieDeath";
inline constexpr const char* kBossDeath = "BossDeath";
// "SoldierDeath_<grade>" and "Shot_<grade>".
std::string SoldierDeath(int grade);
std::string Shot(int grade);

// Lifetimes (Effect::destroyTime), each the longest particle life plus a frame.
inline constexpr float kShotLife = 0.45f;  // outlives the bullet inside it (Projectile::kLifetime)
inline constexpr float kHitLife = 0.3f;
inline constexpr float kSlamLife = 0.72f;  // the boss's slam: its sound rings on after the dust
inline constexpr float kDeathLife = 1.0f;
inline constexpr float kBossDeathLife = 1.6f;
}  // namespace Effects

// One particle burst, as the effects author them.
struct Burst {
    const char* name = "Burst";
    engine::Color color;
    int count = 6;
    engine::ParticleSystem::Range speed{2.0f, 4.0f};
    engine::ParticleSystem::Range lifetime{0.2f, 0.3f};
    engine::ParticleSystem::Range size{0.1f, 0.2f};
    engine::ParticleSystem::Shape shape = engine::ParticleSystem::Shape::Hemisphere;
    float coneAngle = 25.0f;
    float radius = 0.1f;
    float gravity = 0.0f;
    bool additive = true;  // glows; otherwise opaque round chunks
    engine::ParticleSystem::Range sizeOverLife{1.0f, 0.3f};
    engine::ParticleSystem::Range alphaOverLife{1.0f, 0.0f};
};

// The bursts' chunk: a round, soft-rimmed disc (radial alpha).
engine::TexturePtr RoundChunk();

// Adds a child that emits `burst` once, when it is enabled. Hemispheres and
// cones open along the child's forward, which `pitch` turns (−90: upwards).
engine::ParticleSystem& AddBurst(engine::GameObject& parent, const Burst& burst, float pitch = 0.0f,
                                 const engine::Vector3& at = {0.0f, 0.0f, 0.0f});

void RegisterCombatEffects();

}  // namespace Harrowmere::Content
