/*
 * Simulates particles and leaves drawing to others. Each Simulate call ages and moves the live
 * particles, removes the dead, advances the cycle clock and turns the emission rate and due bursts
 * into a count for Emit, which calls Spawn up to maxParticles. Play resets the cycle but keeps
 * live particles. The generator is seeded in Awake alone, so a replay continues the random
 * sequence instead of repeating it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

void ParticleSystem::Awake() { rng_.Seed(randomSeed); }

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
    emitting_ = true;
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    fired_.assign(bursts.size(), false);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

// Particles over the limit are dropped, not kept for later.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Particle p;
    Vector3 local{0.0f};
    Vector3 dir{0.0f, 0.0f, 1.0f};
    switch (shape) {
    case Shape::Sphere:
    case Shape::Hemisphere: {
        dir = rng_.onUnitSphere();
        if (shape == Shape::Hemisphere && dir.z < 0.0f) dir.z = -dir.z;
        local = dir * (shapeRadius * rng_.value());
        break;
    }
    case Shape::Cone: {
        const Vector2 disc = rng_.insideUnitCircle();
        local = Vector3(disc * shapeRadius, 0.0f);
        // One disc sample sets both start point and tilt: at 25 degrees the tangent is 0.466, so a
        // rim sample leaves at 25 degrees and a central one straight ahead. The clamp stays below
        // 90, where the tangent grows without bound.
        const float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
        dir = glm::normalize(Vector3(disc * spread, 1.0f));
        break;
    }
    case Shape::Box: {
        local = Vector3(rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f)) * shapeBox;
        dir = Vector3(0.0f, 0.0f, 1.0f);
        break;
    }
    }
    const float speed = rng_.Range(startSpeed.min, startSpeed.max);
    p.lifetime = std::max(rng_.Range(startLifetime.min, startLifetime.max), 1e-3f);
    p.startSize = rng_.Range(startSize.min, startSize.max);
    p.rotation = rng_.Range(startRotation.min, startRotation.max);
    p.color = startColor;
    // World space applies the emitter's transform once, at birth, so later moves of the emitter
    // leave the particle alone.
    if (simulationSpace == Space::World) {
        p.position = transform().TransformPoint(local);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = local;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    // Age and move the live particles first, so new ones start at age 0.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    Vector3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    // Local particles hold local velocities, so world down is turned into the emitter's frame.
    if (simulationSpace == Space::Local) gravity = transform().InverseTransformDirection(gravity);
    for (Particle& p : particles_) {
        p.age += dt;
        // keep stops at 0, or drag 2 with dt 0.6 would give -0.2 and reverse the motion.
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    time_ += dt;
    // The fraction carries over: at 50 per second and dt 0.016 the first step reaches 0.8 and
    // emits none, the second reaches 1.6, emits one and keeps 0.6.
    emitCarry_ += std::max(rateOverTime, 0.0f) * dt;
    const int fromRate = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(fromRate);
    // Collected before the clock wraps, so bursts near the cycle's end are not lost. With duration
    // 1 and time_ going from 0.9 to 1.1, a burst at 0.95 fires here; after the wrap to 0.1, one at
    // 0 fires for the new cycle.
    int due = fromRate + DueBursts();
    if (time_ >= duration) {
        if (looping && duration > 0.0f) {
            time_ = std::fmod(time_, duration);
            fired_.assign(bursts.size(), false);
            due += DueBursts();
        } else {
            emitting_ = false;
        }
    }
    Emit(due);
}

int ParticleSystem::DueBursts() {
    // bursts is public and may have grown since Play; new entries start unfired.
    fired_.resize(bursts.size(), false);
    int due = 0;
    for (size_t i = 0; i < bursts.size(); ++i)
        if (!fired_[i] && bursts[i].time <= time_) {
            fired_[i] = true;
            due += std::max(bursts[i].count, 0);
        }
    return due;
}

// min may exceed max: {1, 0} takes a start size of 0.2 to 0.1 at half life.
float ParticleSystem::CurrentSize(const Particle& p) const {
    return p.startSize * Lerp(sizeOverLifetime.min, sizeOverLifetime.max, std::clamp(p.life(), 0.0f, 1.0f));
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color c = p.color;
    c.a *= Lerp(alphaOverLifetime.min, alphaOverLifetime.max, std::clamp(p.life(), 0.0f, 1.0f));
    return c;
}

ParticleSystemRenderer* ParticleSystem::renderer() const { return GetComponent<ParticleSystemRenderer>(); }

ParticleSystemRenderer::ParticleSystemRenderer() {
    // Each renderer starts with a material of its own, so editing one effect leaves the others
    // alone.
    auto m = std::make_shared<Material>("Particle", Material::Shading::Particle);
    m->SetBlend(Material::Blend::Alpha);
    SetSharedMaterial(std::move(m));
}

}  // namespace engine
