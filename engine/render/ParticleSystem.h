#pragma once
// Particle effects (muzzle flashes, hits, debris, coins, sparkles). The
// simulation runs in the frame update on game time with the system's own
// generator, so a headless run reproduces every particle to the bit; the
// backend only draws the list of live particles.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Particle {
    Vector3 position{0.0f};  // world space, or local with Space::Local
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    float rotation = 0.0f;  // degrees about the view axis
    Color color;
    // Share of the lifetime gone, 0 .. 1.
    float life() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
public:
    struct Range {
        float min = 1.0f, max = 1.0f;
    };
    struct Burst {
        float time = 0.0f;
        int count = 10;
    };
    enum class Shape { Sphere, Hemisphere, Cone, Box };
    enum class Space { Local, World };

    // Authored settings.
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = true;
    Range startLifetime{1.0f, 1.0f};
    Range startSpeed{5.0f, 5.0f};
    Range startSize{0.2f, 0.2f};
    Range startRotation{0.0f, 0.0f};
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    float gravityModifier = 0.0f;  // times 9.81 units/s^2 downwards
    float drag = 0.0f;             // share of the speed lost per second
    int maxParticles = 500;
    Space simulationSpace = Space::World;
    float rateOverTime = 0.0f;  // particles per second while playing
    std::vector<Burst> bursts;
    Shape shape = Shape::Cone;
    float shapeRadius = 0.1f;
    float shapeAngle = 25.0f;  // cone half-angle in degrees; cones open along the object's forward
    Vector3 shapeBox{1.0f, 1.0f, 1.0f};
    // Size multiplier at birth and at death, interpolated linearly.
    Range sizeOverLifetime{1.0f, 1.0f};
    // Alpha multiplier at birth and at death.
    Range alphaOverLifetime{1.0f, 1.0f};
    int randomSeed = 1;

    // Starts (or restarts) emission from the start of the cycle.
    void Play();
    // Ends emission; live particles finish their lives (or go at once with `clear`).
    void Stop(bool clear = false);
    void Clear();
    // Emits n particles now, playing or not.
    void Emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }  // within the current cycle

    // Advances by dt seconds (the frame update calls it with the frame time).
    void Simulate(float dt);
    // Size and colour of a particle at its age, after the over-lifetime curves.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    // The renderer on the same object, if any.
    class ParticleSystemRenderer* renderer() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Spawn();
    int DueBursts();

    Rng rng_;
    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::vector<bool> fired_;  // bursts already emitted in this cycle
    bool emitting_ = false;
};

// Draws its object's particles as camera-facing quads with its material
// (the soft disc when the material has no "_MainTex").
class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderer();
};

}  // namespace engine
