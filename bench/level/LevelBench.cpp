// The load of the heaviest level (index 35: four rows, groups of up to eight
// zombies, 120 arena zombies) with the real content, as the run controller
// makes it: seed, LevelData, the generator, the level-changed event (the
// spawner), then the frame that removes the previous level and starts the
// new one.
//
//   BM_Generate     the generator's track and the spawner's arena (every
//                   draw and every instance), without the navigation mesh
//   BM_NavMesh      the navigation mesh of that level
//   BM_WholeLoad    all of the load: the two above, and the frame in which
//                   the previous level goes and the new one's starts run
#include <benchmark/benchmark.h>

#include <filesystem>

#include "content/Content.h"
#include "content/LevelScenery.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/flow/LevelController.h"
#include "game/level/Generator.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "kit/templates/DataBase.h"

namespace {

using namespace engine;
using Harrowmere::LevelData;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::LevelControllerBase;

constexpr int kLevel = 35;
constexpr float kDt = 1.0f / 60.0f;

struct Scene {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "hm-bench-level";
    World world;
    Harrowmere::LevelController* controller = nullptr;
    Harrowmere::Content::LevelObjects level;

    Scene() {
        std::filesystem::remove_all(dir);
        Platform::SetPersistentDataPath(dir.string());
        Oskvane::GameKit::SaveLoad::Init();
        Oskvane::GameKit::SaveLoad::SaveProgress(Oskvane::GameKit::ProgressData(kLevel, 0, 0, 0, 0, false));
        Oskvane::GameKit::SaveLoad::ResetForTests();
        Oskvane::GameKit::SaveLoad::Init();
        GameController::Init();
        Harrowmere::Content::RegisterResources();
        Oskvane::GameKit::DataBase::Init();
        controller = &world.CreateGameObject("LevelController").AddComponent<Harrowmere::LevelController>();
        controller->SetEnabled(false);  // the benchmark loads the levels
        controller->LoadLevel();        // LevelData of level 35, before the spawner listens
        level = Harrowmere::Content::BuildLevel(world);
        world.Frame(kDt);
    }
    ~Scene() {
        Platform::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }

    void Track() {
        Random::InitState(kLevel);
        level.generator->LayTrack(LevelData(kLevel));
    }
    void Announce() { LevelControllerBase::onLevelChanged.Invoke(controller); }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_Generate(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        s.Track();
        s.Announce();
        state.PauseTiming();
        s.world.Frame(kDt);  // the previous level goes
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NavMesh(benchmark::State& state) {
    Scene& s = TheScene();
    s.Track();
    s.Announce();
    s.world.Frame(kDt);
    for (auto _ : state) s.level.generator->BuildNavigation();
}
BENCHMARK(BM_NavMesh)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WholeLoad(benchmark::State& state) {
    Scene& s = TheScene();
    for (auto _ : state) {
        Random::InitState(kLevel);
        s.level.generator->Generate(LevelData(kLevel));
        s.Announce();
        s.world.Frame(kDt);
    }
}
BENCHMARK(BM_WholeLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
