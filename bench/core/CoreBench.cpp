// The frame's own overhead on a scene the size of the heaviest level: about
// 260 units and walls with a few components each, routines that wait on
// timers, and per-frame instantiation and removal of short-lived objects.
#include <benchmark/benchmark.h>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Mover : Component {
    Vector3 velocity{0.0f, 0.0f, 1.0f};
    void FixedUpdate() override { transform().SetLocalPosition(transform().localPosition() + velocity * Time::deltaTime()); }
};

struct Thinker : Component {
    int thoughts = 0;
    void Start() override { StartRoutine(Think()); }
    void Update() override { benchmark::DoNotOptimize(transform().position()); }
    Routine Think() {
        for (;;) {
            ++thoughts;
            co_await WaitForSeconds{0.1f};
        }
    }
};

struct Spawner : Component {
    const Template* shot = nullptr;
    void Update() override {
        // A shot a frame that lives a quarter of a second, like the squad's bullets.
        if (GameObject* go = world().Instantiate(*shot, transform().position(), IdentityRotation()))
            world().Destroy(*go, 0.25f);
    }
};

void BM_FrameOfHeaviestLevel(benchmark::State& state) {
    World world;
    Template unit("Unit", [](GameObject& root) {
        root.AddComponent<Mover>();
        root.AddComponent<Thinker>();
        root.CreateChild("Model").CreateChild("Gun");
    });
    Template shot("Shot", [](GameObject& root) { root.AddComponent<Mover>().velocity = {0.0f, 0.0f, 40.0f}; });
    for (int i = 0; i < 260; ++i) world.Instantiate(unit, Vector3(static_cast<float>(i % 8), 0.0f, static_cast<float>(i)), IdentityRotation());
    for (int i = 0; i < 8; ++i) world.CreateGameObject("Spawner").AddComponent<Spawner>().shot = &shot;
    for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);  // reach a steady population
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(world.Objects().size());
}
BENCHMARK(BM_FrameOfHeaviestLevel)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
