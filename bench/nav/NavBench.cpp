// One crowd update of 160 agents chasing a moving squad across the arena and
// the end of the track, each re-aiming every 0.4-0.5 s as the zombies do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/Navigation.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

struct Scene {
    World world;
    std::vector<NavMeshAgent*> agents;
    Vector3 squad{0.0f, 0.0f, 96.0f};
    int frame = 0;

    Scene() {
        Navigation& nav = world.GetSystem<Navigation>();
        nav.AddGroundRectangle({0.0f, 0.0f, 50.0f}, {8.0f, 100.0f});    // the track
        nav.AddGroundRectangle({0.0f, 0.0f, 115.0f}, {30.0f, 30.0f});   // the arena
        nav.Build();
        Rng rng(11);
        for (int i = 0; i < 160; ++i) {
            GameObject& go = world.CreateGameObject("zombie");
            go.transform().SetPosition({rng.Range(-13.0f, 13.0f), 0.0f, rng.Range(103.0f, 128.0f)});
            auto& agent = go.AddComponent<NavMeshAgent>();
            agent.SetSpeed(rng.Range(1.5f, 3.0f));
            agent.SetRadius(0.4f);
            agent.SetStoppingDistance(1.0f);
            agents.push_back(&agent);
        }
    }

    void Frame() {
        // The squad sways across the end of the track; every agent re-aims
        // on its own 0.4-0.5 s cycle (about 1 in 22 per frame).
        ++frame;
        squad.x = 3.0f * std::sin(static_cast<float>(frame) * 0.02f);
        for (size_t i = static_cast<size_t>(frame % 22); i < agents.size(); i += 22)
            agents[i]->SetDestination(squad + Vector3(static_cast<float>(i % 5) - 2.0f, 0.0f, 0.0f));
        world.GetSystem<Navigation>().UpdateAgents(kDt);
    }
};

void BM_CrowdUpdate(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 100; ++i) scene.Frame();  // everyone has a path and is on the move
    for (auto _ : state) scene.Frame();
}
BENCHMARK(BM_CrowdUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BuildMesh(benchmark::State& state) {
    World world;
    Navigation& nav = world.GetSystem<Navigation>();
    nav.AddGroundRectangle({0.0f, 0.0f, 50.0f}, {8.0f, 100.0f});
    nav.AddGroundRectangle({0.0f, 0.0f, 115.0f}, {30.0f, 30.0f});
    for (auto _ : state) benchmark::DoNotOptimize(nav.Build());
}
BENCHMARK(BM_BuildMesh)->Unit(benchmark::kMillisecond);

// 120 agents pressing on one point of an open 30 x 30 arena, in the frame
// loop (the crowd's halves by turns, at 60 frames a second): how
// deep the bodies sink into each other, for each agent its deepest overlap
// with another as a share of their two radii, over 2.5 s of pressing once
// the last of them has come (after 5.5 s); the mean and the deepest.
void BM_HordePressing(benchmark::State& state) {
    constexpr float kFrame = 1.0f / 60.0f;
    double mean = 0.0, deepest = 0.0;
    int samples = 0;
    for (auto _ : state) {
        World world;
        Navigation& nav = world.GetSystem<Navigation>();
        nav.AddGroundRectangle({0.0f, 0.0f, 0.0f}, {30.0f, 30.0f});
        nav.Build();
        Rng rng(5);
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 120; ++i) {
            GameObject& go = world.CreateGameObject("zombie");
            go.transform().SetPosition({rng.Range(-13.0f, 13.0f), 0.0f, rng.Range(-13.0f, 13.0f)});
            auto& agent = go.AddComponent<NavMeshAgent>();
            agent.SetSpeed(rng.Range(1.5f, 3.0f));
            agent.SetRadius(0.4f);
            agent.SetDestination({0.0f, 0.0f, 0.0f});
            agents.push_back(&agent);
        }
        for (int frame = 0; frame < 480; ++frame) {
            world.Frame(kFrame);
            if (frame < 330) continue;
            for (const NavMeshAgent* a : agents) {
                double d = 0.0;
                for (const NavMeshAgent* b : agents) {
                    if (a == b) continue;
                    const Vector3 pa = a->transform().position(), pb = b->transform().position();
                    const float reach = a->radius() + b->radius();
                    const float apart = glm::length(Vector2(pa.x - pb.x, pa.z - pb.z));
                    d = std::max(d, static_cast<double>(std::max(reach - apart, 0.0f) / reach));
                }
                mean += d;
                deepest = std::max(deepest, d);
                ++samples;
            }
        }
    }
    state.counters["overlap_pct"] = 100.0 * mean / std::max(samples, 1);
    state.counters["overlap_deepest_pct"] = 100.0 * deepest;
}
BENCHMARK(BM_HordePressing)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
