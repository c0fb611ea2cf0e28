#include "content/CombatEffects.h"

#include "content/EffectSound.h"
#include "content/Soldiers.h"
#include "content/Sounds.h"
#include "content/Zombies.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "kit/templates/Effect.h"

namespace Harrowmere::Content {

using namespace engine;
using Oskvane::GameKit::Effect;
using Shape = ParticleSystem::Shape;

namespace {

// A different particle seed per system, so that two sparks of the same kind
// never fly the same way; counted, so runs still reproduce.
int NextSeed() {
    static int seed = 1;
    // AddBurst takes one number per system, so a system's seed depends on the order in which
    // bursts are built.
    return seed++;
}

void AddEffect(GameObject& root, float destroyTime, bool important = false) {
    Effect& e = root.AddComponent<Effect>();
    e.destroyTime = destroyTime;
    e.important = important;
}

// Callers pass the bare name; the folder is added here, so "BulletHit" becomes the key
// "Effects/BulletHit".
void Register(const std::string& name, Template::Builder build) { Resources::RegisterTemplate("Effects/" + name, std::move(build)); }

// The sound of an effect: its clips taking turns over every copy of it.
struct Sound {
    std::vector<AudioClipPtr> clips;
    // Copying a Sound copies this pointer, not the count, so every builder that captured the same
    // Sound advances one shared turn.
    std::shared_ptr<std::size_t> turn = std::make_shared<std::size_t>(0);
    void AddTo(GameObject& root) const { AddEffectSound(root, clips, 1.0f, turn); }
};

// Each call starts a counter of its own: two Sounds made from the same names would not take turns
// with each other.
Sound SoundOf(std::span<const std::string_view> names) { return {Clips(names)}; }
// The span points at the parameter itself, which lives until the inner call has fetched the clip.
Sound SoundOf(std::string_view name) { return SoundOf(std::span(&name, 1)); }

// `size` is the upper end and 0.6 of it the lower: 0.16 gives sparks of 0.096 to 0.16. Fields not
// named here keep Burst's defaults, so sparks glow, shrink, fade out and do not fall.
Burst Sparks(int count, float size) {
    return {.name = "Sparks",
            .color = Palette::kSpark,
            .count = count,
            .speed = {1.5f, 3.5f},
            .lifetime = {0.12f, 0.22f},
            .size = {size * 0.6f, size},
            .shape = Shape::Sphere};
}

// The chunks a body bursts into: opaque round bits that tumble and fall.
Burst Chunks(const Color& c, int count, float size, float speed) {
    // The longest life, 0.9 s, fits within kDeathLife (1.0 s); an effect with a shorter life must
    // override it, as Blow does. Turning `additive` off is what makes AddBurst choose the square
    // texture and the random rotation.
    return {.name = "Chunks",
            .color = c,
            .count = count,
            .speed = {speed * 0.6f, speed},
            .lifetime = {0.6f, 0.9f},
            .size = {size * 0.6f, size},
            .shape = Shape::Hemisphere,
            .radius = 0.25f,
            .gravity = 1.3f,
            .additive = false,
            .sizeOverLife = {1.0f, 0.5f},
            .alphaOverLife = {1.0f, 0.8f}};
}

// A unit's death: chunks of its top colour and of its legs' colour, from
// the middle of its body (`height` up), plus a pale puff.
void Death(GameObject& root, const Color& top, const Color& legs, float height, float scale, int chunks) {
    const Vector3 at{0.0f, height, 0.0f};
    AddBurst(root, Chunks(top, chunks, 0.24f * scale, 4.5f), -90.0f, at);
    // The legs get half the chunks, rounded down, from half the height: 8 on top means 4 here, and
    // the boss's 22 means 11.
    AddBurst(root, Chunks(legs, chunks / 2, 0.2f * scale, 3.5f), -90.0f, at * 0.5f);
    const Burst puff{.name = "Puff",
                     .color = {1.0f, 1.0f, 1.0f, 0.6f},
                     .count = 5,
                     .speed = {0.5f, 1.2f},
                     .lifetime = {0.3f, 0.45f},
                     .size = {0.4f * scale, 0.7f * scale},
                     .shape = Shape::Sphere,
                     .radius = 0.3f * scale,
                     .additive = false,
                     .sizeOverLife = {0.6f, 1.4f}};
    // A sphere throws its particles in all directions, so no pitch is needed.
    AddBurst(root, puff, 0.0f, at);
}

void Blow(GameObject& root, const Sound& sound, int count, float size, float speed, float gravity) {
    AddEffect(root, Effects::kHitLife);
    sound.AddTo(root);
    Burst b = Chunks(Palette::kBlood, count, size, speed);
    // Chunks would live up to 0.9 s, far past kHitLife (0.3 s), so the spray is cut to at most
    // 0.28 s.
    b.lifetime = {0.18f, 0.28f};
    b.gravity = gravity;
    AddBurst(root, b, -90.0f, {0.0f, 1.0f, 0.0f});
}

void RegisterHits() {
    // A bullet's hit sounds the same on a wall and on a zombie: a thwack.
    const Sound hit = SoundOf(Sounds::kHit);
    // The heavy hit below captures the same `hit`, so both effects move through its clips on one
    // counter.
    Register(Effects::kBulletHit, [hit](GameObject& root) {
        AddEffect(root, Effects::kHitLife);
        hit.AddTo(root);
        AddBurst(root, Sparks(5, 0.16f));
    });
    // The heavy guns' hit: more sparks and a flash the size of the round.
    Register(Effects::kHeavyHit, [hit](GameObject& root) {
        AddEffect(root, Effects::kHitLife);
        hit.AddTo(root);
        AddBurst(root, Sparks(9, 0.2f));
        Burst flash = Sparks(1, 0.5f);
        flash.name = "Flash";
        // Zero speed holds the flash in place, and equal ends in the ranges below give it a fixed
        // life and size instead of a random one.
        flash.speed = {0.0f, 0.0f};
        flash.lifetime = {0.08f, 0.08f};
        flash.size = {0.5f, 0.5f};
        AddBurst(root, flash);
    });
    // A zombie's blow on a soldier: a short red spray, upwards; the brute's
    // and the boss's throw more of it, heavier.
    const Sound claw = SoundOf(Sounds::kClaw);
    Register(Effects::kClawHit, [claw](GameObject& root) { Blow(root, claw, 6, 0.12f, 3.0f, 2.0f); });
    // Against the claw's 6 chunks of up to 0.12 this throws 10 of up to 0.16, faster and with a
    // stronger pull downwards.
    Register(Effects::kSlamHit, [claw](GameObject& root) { Blow(root, claw, 10, 0.16f, 4.0f, 2.5f); });
    // The boss's swing: dust thrown forward from its hands, and the boom of the slam.
    const Sound slam = SoundOf(Sounds::kBossSlam);
    Register(Effects::kBossSlam, [slam](GameObject& root) {
        AddEffect(root, Effects::kSlamLife);
        slam.AddTo(root);
        AddBurst(root, {.name = "Dust",
                        .color = {0.78f, 0.72f, 0.62f, 0.8f},
                        .count = 8,
                        .speed = {1.5f, 3.0f},
                        .lifetime = {0.2f, 0.28f},
                        .size = {0.3f, 0.5f},
                        .shape = Shape::Cone,
                        .coneAngle = 40.0f,
                        .additive = false,
                        .sizeOverLife = {0.7f, 1.3f}});
    });
}

void RegisterDeaths() {
    const Sound zombieDeath = SoundOf(Sounds::kZombieDeath);
    struct Kind {
        const char* id;
        const char* zombie;
        const Palette::ZombieColors& colors;
    };
    for (const Kind& k : {Kind{Effects::kWalkerDeath, "Walker", Palette::kWalker},
                          Kind{Effects::kRunnerDeath, "Runner", Palette::kRunner},
                          Kind{Effects::kBruteDeath, "Brute", Palette::kBrute},
                          Kind{Effects::kTrackZombieDeath, "Track", Palette::kTrackZombie}}) {
        const Palette::ZombieColors colors = k.colors;
        const float scale = FindZombieKind(k.zombie)->scale;
        Register(k.id, [colors, scale, zombieDeath](GameObject& root) {
            AddEffect(root, Effects::kDeathLife);
            zombieDeath.AddTo(root);
            Death(root, colors.shirt, colors.skin, 1.0f * scale, scale, 8);
        });
    }
    const float bossScale = FindZombieKind("Boss")->scale;
    const Sound bossDeath = SoundOf(Sounds::kBossDeath);
    Register(Effects::kBossDeath, [bossScale, bossDeath](GameObject& root) {
        AddEffect(root, Effects::kBossDeathLife, true);
        bossDeath.AddTo(root);
        Death(root, Palette::kBoss.skin, Palette::kBoss.shirt, 0.95f * bossScale, bossScale, 22);
        Burst flash = Sparks(14, 0.6f);
        flash.color = Palette::kBossEyes;
        flash.speed = {3.0f, 6.0f};
        flash.lifetime = {0.3f, 0.5f};
        AddBurst(root, flash, 0.0f, {0.0f, 0.95f * bossScale, 0.0f});
    });
    const Sound fall = SoundOf(Sounds::kBossSlam);
    for (int grade = 1; grade <= 9; ++grade) {
        const Color body = Palette::kGradeBody[static_cast<size_t>(grade - 1)];
        const float scale = SoldierScale(grade);
        Register(Effects::SoldierDeath(grade), [body, scale, fall](GameObject& root) {
            // A squad member's loss must read at phone size: more and bigger
            // chunks than a zombie's, a flash in the grade's colour, a thud.
            AddEffect(root, Effects::kDeathLife, true);
            fall.AddTo(root);
            Death(root, body, Palette::kTrousers, 1.0f * scale, 1.5f * scale, 14);
            Burst flash = Sparks(12, 0.5f * scale);
            flash.color = body;
            flash.speed = {2.5f, 5.0f};
            flash.lifetime = {0.25f, 0.4f};
            AddBurst(root, flash, 0.0f, {0.0f, 1.0f * scale, 0.0f});
        });
    }
}

}  // namespace

// The grade is not checked: 10 gives "SoldierDeath_10", a name RegisterDeaths does not register.
std::string Effects::SoldierDeath(int grade) { return "SoldierDeath_" + std::to_string(grade); }
std::string Effects::Shot(int grade) { return "Shot_" + std::to_string(grade); }

TexturePtr RoundChunk() {
    static const TexturePtr tex = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<Texture2D>(kSize, kSize, "RoundChunk");
        t->SetWrap(Texture2D::Wrap::Clamp);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f, dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Solid to 70 % of the radius, then a smooth fall to the edge;
                // a little lighter at the middle, so a chunk reads as a ball.
                const float rim = std::clamp((1.0f - d) / 0.3f, 0.0f, 1.0f);
                const float shade = 1.0f - 0.25f * std::clamp(d, 0.0f, 1.0f);
                t->SetPixel(x, y, {shade, shade, shade, rim * rim * (3.0f - 2.0f * rim)});
            }
        return t;
    }();
    return tex;
}

ParticleSystem& AddBurst(GameObject& parent, const Burst& burst, float pitch, const Vector3& at) {
    GameObject& go = parent.CreateChild(burst.name);
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalEulerAngles({pitch, 0.0f, 0.0f});
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.duration = 0.05f;
    ps.bursts = {{0.0f, burst.count}};
    ps.maxParticles = burst.count;
    ps.startSpeed = burst.speed;
    ps.startLifetime = burst.lifetime;
    ps.startSize = burst.size;
    ps.startColor = burst.color;
    ps.shape = burst.shape;
    ps.shapeAngle = burst.coneAngle;
    ps.shapeRadius = burst.radius;
    ps.gravityModifier = burst.gravity;
    ps.sizeOverLifetime = burst.sizeOverLife;
    ps.alphaOverLifetime = burst.alphaOverLife;
    ps.randomSeed = NextSeed();
    ParticleSystemRenderer& pr = go.AddComponent<ParticleSystemRenderer>();
    if (burst.additive) {
        pr.material().SetBlend(Material::Blend::Additive);
    } else {
        // Round chunks with a soft rim: a hard square's corners read as
        // pixels at phone size, a blurred disc as smoke.
        pr.material().SetMainTexture(RoundChunk());
        ps.startRotation = {0.0f, 360.0f};
    }
    return ps;
}

void RegisterCombatEffects() {
    RegisterHits();
    RegisterDeaths();
}

}  // namespace Harrowmere::Content
