// A whole run of the heaviest level (index 35), headless at the default
// frame time, played by the bot exactly as `--autoplay` plays it: the game
// scene from start-up, a settle frame, the run from StartGame to the win or
// the loss, and the frame on the end screen. The squad is a full grid of one
// grade with POWER at 15 (the bot does not shop here): grade 6, a middle
// grid, and grade 9, the strongest, whose fire and effects make the
// heaviest frames. Every stage is played through to its end: the track
// with its walls and bonus soldiers, then the arena's 120 zombies.
//
// Each iteration is one run in a fresh world on a fresh data folder (the
// set-up is untimed); every World::Frame of it is timed alone, and the
// whole loop (bot, frame, bookkeeping) gives the run's speed against real
// time. Counters:
//   median_us, p95_us   World::Frame over every frame of every run (wall)
//   cpu_median_us       the same in the thread's CPU time
//   realtime_x          game seconds played / wall seconds of the loop
//   frames, won, killed, squad_left
//                       per run: frames played, share of runs won, zombies
//                       killed and soldiers left at the end
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "game/run/RunState.h"
#include "app/Autoplay.h"
#include "app/SimulatedFrameTiming.h"
#include "app/Startup.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/ClassState.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/combat/Projectile.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/flow/LevelController.h"
#include "game/inventory/Inventory.h"
#include "game/level/Barrier.h"
#include "game/ui/GameUI.h"
#include "kit/feedback/Haptic.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/SaveRecords.h"
#include "kit/templates/EffectSpawner.h"

namespace {

namespace fs = std::filesystem;
using namespace Oskvane::GameKit;

constexpr int kLevel = 35;
constexpr int kDamageLevel = 15;
constexpr float kDt = 1.0f / 60.0f;

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// Every process-wide record a run leaves behind, as the tests clear them.
void ResetProcessState() {
    app::ResetStartupForTests();
    engine::ResetClassState();
}

// A data folder as a player's would be on reaching level 35 with a full grid of `grade`.
void WriteSave(const fs::path& dir, int grade) {
    fs::remove_all(dir);
    engine::Platform::SetPersistentDataPath(dir.string());
    SaveLoad::Init();
    SaveLoad::SaveProgress(ProgressData(kLevel, 0, kDamageLevel, 0, 0, false));
    InventoryData grid;
    for (int cell = 0; cell < Harrowmere::Inventory::MaxCells; ++cell)
        grid.data[cell] = Harrowmere::Inventory::SoldierId(grade);
    SaveLoad::SaveInventory(grid);
    SaveLoad::Flush();
    ResetProcessState();
}

struct RunFigures {
    std::vector<double> wall, cpu;  // per World::Frame
    double loopSeconds = 0.0;       // the whole loop, bot included
    double gameSeconds = 0.0;
    long long frames = 0;
    bool won = false;
    int killed = 0, squadLeft = 0;
};

void PlayOneRun(const fs::path& dir, int grade, RunFigures& out) {
    WriteSave(dir, grade);
    app::SimulatedFrameTiming timing(kDt);  // as the headless runner's
    engine::FrameTimingManager::SetSource(&timing);
    engine::World world;
    app::AppOptions options;
    options.headless = true;
    options.autoplay = true;
    options.levels = 1;
    options.dataDir = dir.string();
    std::string error;
    if (!app::RunStartup(world, options, error)) return;
    app::Autoplay autoplay(1, kDt, app::Autoplay::Shopping::Off);
    autoplay.onRun = [&out](const app::RunRecord& run) {
        out.won = run.won;
        out.killed = run.killedZombies;
        out.squadLeft = run.squadLeft;
    };
    const auto loop0 = std::chrono::steady_clock::now();
    while (!autoplay.Done()) {
        autoplay.BeforeFrame(world);
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadSeconds();
        world.Frame(kDt);
        const double c1 = ThreadSeconds();
        const auto t1 = std::chrono::steady_clock::now();
        autoplay.AfterFrame();
        out.wall.push_back(std::chrono::duration<double>(t1 - t0).count());
        out.cpu.push_back(c1 - c0);
        ++out.frames;
    }
    out.loopSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loop0).count();
    out.gameSeconds = static_cast<double>(out.frames) * kDt;
    world.Quit();
    engine::FrameTimingManager::SetSource(nullptr);
    SaveLoad::Flush();
    ResetProcessState();
}

void BM_HeaviestLevelRun(benchmark::State& state) {
    // The process id keeps two runs at once (a profiler beside a plain run) off each other's saves.
    const fs::path dir = fs::temp_directory_path() / ("hm-bench-level-run-" + std::to_string(::getpid()));
    std::vector<double> wall, cpu;
    double loop = 0.0, game = 0.0, frames = 0.0, won = 0.0, killed = 0.0, squad = 0.0, runs = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        RunFigures run;
        state.ResumeTiming();
        PlayOneRun(dir, static_cast<int>(state.range(0)), run);
        wall.insert(wall.end(), run.wall.begin(), run.wall.end());
        cpu.insert(cpu.end(), run.cpu.begin(), run.cpu.end());
        loop += run.loopSeconds;
        game += run.gameSeconds;
        frames += static_cast<double>(run.frames);
        won += run.won ? 1.0 : 0.0;
        killed += run.killed;
        squad += run.squadLeft;
        runs += 1.0;
    }
    engine::Platform::SetPersistentDataPath("");
    fs::remove_all(dir);
    state.counters["median_us"] = Percentile(wall, 0.5) * 1e6;
    state.counters["p95_us"] = Percentile(wall, 0.95) * 1e6;
    state.counters["cpu_median_us"] = Percentile(cpu, 0.5) * 1e6;
    state.counters["realtime_x"] = loop > 0.0 ? game / loop : 0.0;
    state.counters["frames"] = runs > 0.0 ? frames / runs : 0.0;
    state.counters["won"] = runs > 0.0 ? won / runs : 0.0;
    state.counters["killed"] = runs > 0.0 ? killed / runs : 0.0;
    state.counters["squad_left"] = runs > 0.0 ? squad / runs : 0.0;
}
BENCHMARK(BM_HeaviestLevelRun)
    ->ArgName("grade")
    ->Arg(6)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
