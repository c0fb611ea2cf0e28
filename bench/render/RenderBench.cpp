#include <benchmark/benchmark.h>

#include "content/Showcase.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

// One headless frame of the showcase: every component update, the rigs and
// the particles, without a backend. The desktop frame adds drawing on top.
static void BM_ShowcaseFrameHeadless(benchmark::State& state) {
    Input::SetScreenSize({540, 960});
    World world;
    Harrowmere::Content::RegisterShowcase(world);
    world.LoadSceneNow(world.SceneIndexByName(Harrowmere::Content::kShowcaseScene));
    for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_ShowcaseFrameHeadless)->Unit(benchmark::kMicrosecond);

static void BM_ParticleSimulate500(benchmark::State& state) {
    World world;
    ParticleSystem& ps = world.CreateGameObject("Sparks").AddComponent<ParticleSystem>();
    ps.Stop();
    ps.maxParticles = 500;
    ps.startLifetime = {0.5f, 2.0f};
    ps.gravityModifier = 1.0f;
    ps.Emit(500);
    if (ps.particleCount() != 500) state.SkipWithError("emission failed");
    for (auto _ : state) {
        ps.Simulate(1.0f / 60.0f);
        // Keep the population steady however long the benchmark runs.
        ps.Emit(500 - ps.particleCount());
        benchmark::DoNotOptimize(ps.particles().data());
    }
    state.counters["alive"] = ps.particleCount();
}
BENCHMARK(BM_ParticleSimulate500)->Unit(benchmark::kMicrosecond);

static void BM_FontLayoutWallNumber(benchmark::State& state) {
    const auto font = Font::Default();
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(font->Layout("1234", 0.5f));
}
BENCHMARK(BM_FontLayoutWallNumber);
