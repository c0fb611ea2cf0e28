/*
 * Runs ParticleSystem through World frames or direct Simulate calls and reads the live particles
 * back. The fixed-seed runs go through MakeSystem and Simulated, which build a new World each
 * time, so that two runs have only their settings in common. The other tests choose lifetimes,
 * bursts, caps or gravity so that the expected counts and positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {
ParticleSystem& MakeSystem(World& world, int seed = 7) {
    GameObject& go = world.CreateGameObject("Effect");
    go.SetActive(false);  // set up before it plays on enable
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.randomSeed = seed;
    ps.looping = true;
    ps.rateOverTime = 50.0f;
    ps.startLifetime = {0.5f, 1.5f};
    ps.startSpeed = {1.0f, 4.0f};
    ps.shape = ParticleSystem::Shape::Sphere;
    ps.gravityModifier = 0.5f;
    go.SetActive(true);
    return ps;
}

// Runs 90 frames of 1/60 s, 1.5 s in all, and returns a copy, because the particles belong to a
// World that is gone once this function returns.
std::vector<Particle> Simulated(int seed) {
    World world;
    ParticleSystem& ps = MakeSystem(world, seed);
    for (int i = 0; i < 90; ++i) world.Frame(1.0f / 60.0f);
    return ps.particles();
}
}  // namespace

TEST(ParticleSystem, SameSeedReproducesEveryParticleToTheBit) {
    const std::vector<Particle> a = Simulated(7), b = Simulated(7), c = Simulated(8);
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // Comparing raw bytes is stricter than ==: 0.0 and -0.0 would count as different.
        EXPECT_EQ(std::memcmp(&a[i].position, &b[i].position, sizeof(Vector3)), 0);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
    }
    bool differs = a.size() != c.size();
    // Equal sizes are what keep c[i] in range: if they differ, the flag is already true and the
    // loop does not run.
    for (size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].position != c[i].position;
    EXPECT_TRUE(differs);
}

TEST(ParticleSystem, EmitClearAndTheParticleCap) {
    World world;
    GameObject& go = world.CreateGameObject("Hit");
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps.isEmitting());  // played on enable
    ps.Stop();
    ps.maxParticles = 5;
    ps.Emit(3);
    EXPECT_EQ(ps.particleCount(), 3);
    EXPECT_TRUE(ps.isPlaying());  // live particles count as playing
    EXPECT_FALSE(ps.isEmitting());
    // 3 live plus 10 requested is cut to the cap of 5; the request is not refused as a whole.
    ps.Emit(10);
    EXPECT_EQ(ps.particleCount(), 5);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST(ParticleSystem, BurstsFireOncePerCycleAndAOneShotEnds) {
    World world;
    GameObject& go = world.CreateGameObject("Debris");
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.duration = 0.5f;
    ps.startLifetime = {0.2f, 0.2f};
    ps.bursts = {{0.0f, 4}, {0.25f, 2}};
    ps.Play();
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.particleCount(), 4);
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.particleCount(), 4);  // no repeat of the first burst
    ps.Simulate(0.1f);                  // t = 0.3: second burst; the first four died at 0.2 s of age
    EXPECT_EQ(ps.particleCount(), 2);
    ps.Simulate(0.3f);  // past the duration: emission stops, the last particles die
    EXPECT_FALSE(ps.isEmitting());
    ps.Simulate(0.3f);
    EXPECT_FALSE(ps.isPlaying());

    // Looping: the first burst comes back every cycle.
    ps.looping = true;
    // Five seconds outlast the 0.875 s simulated below, so nothing dies and the count is the sum
    // of the bursts at 0, 0.25, 0.5 and 0.75 s.
    ps.startLifetime = {5.0f, 5.0f};
    ps.Play();
    for (int i = 0; i < 7; ++i) ps.Simulate(0.125f);  // into the second cycle: 4 + 2 + 4 + 2
    EXPECT_EQ(ps.particleCount(), 12);
}

TEST(ParticleSystem, MotionGravityAndOverLifetimeCurves) {
    World world;
    GameObject& go = world.CreateGameObject("Coin");
    go.transform().SetPosition({0, 10, 0});
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.shape = ParticleSystem::Shape::Box;
    ps.shapeBox = Vector3(0.0f);
    ps.startSpeed = {0.0f, 0.0f};
    ps.startLifetime = {2.0f, 2.0f};
    ps.startSize = {1.0f, 1.0f};
    ps.gravityModifier = 1.0f;
    ps.sizeOverLifetime = {1.0f, 0.0f};
    ps.alphaOverLifetime = {1.0f, 0.5f};
    ps.startColor = {1, 0.5f, 0, 1};
    ps.Emit(1);
    ps.Simulate(1.0f);
    const Particle& p = ps.particles().at(0);
    // The velocity is updated first, to -9.81, and then moves the particle for the whole second;
    // using the old velocity of 0 would leave it at 10. At age 1 of 2 s, size and alpha are
    // halfway along their curves.
    EXPECT_NEAR(p.position.y, 10.0f - 9.81f, 1e-4f);  // one step of semi-implicit Euler
    EXPECT_NEAR(ps.CurrentSize(p), 0.5f, 1e-6f);
    EXPECT_NEAR(ps.CurrentColor(p).a, 0.75f, 1e-6f);
    EXPECT_EQ(ps.CurrentColor(p).g, 0.5f);
}
