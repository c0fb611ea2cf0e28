// The heaviest level played through, headless, as `--autoplay` plays it: the
// game scene on a fresh data folder, level 35 (four rows with groups of up
// to eight zombies, 120 arena zombies), a grid of nine grade-5 soldiers, the
// bot at the joystick, 1/60 s frames, from the start of the run to its win.
//
//   iteration time    the whole run's wall clock, bot included
//   realtime_x        game seconds of the run per wall-clock second
//   frame_median_us   World::Frame, median over every frame of the run
//   frame_p95_us      its 95th percentile
//   bot_median_us     the bot's planning and input between frames, median
//   won, run_s        whether the run was won, and its game time
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/SimulatedFrameTiming.h"
#include "app/Startup.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/inventory/Inventory.h"
#include "kit/progress/GameController.h"

namespace {

constexpr int kLevel = 35;
constexpr int kGrade = 5;
constexpr float kDt = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

struct Played {
    app::RunRecord run;
    double wall = 0.0;  // from the start of the run to the frame that ended it
    std::vector<double> frames, bot;
};

Played PlayOnce() {
    const auto dir = std::filesystem::temp_directory_path() / ("hm-bench-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    app::ResetStartupForTests();
    app::SimulatedFrameTiming timing(kDt);
    engine::FrameTimingManager::SetSource(&timing);
    Played out;
    {
        engine::World world;
        app::AppOptions options;
        options.headless = true;
        options.dataDir = dir.string();
        options.startLevel = kLevel;
        std::string error;
        if (!app::RunStartup(world, options, error)) throw std::runtime_error(error);
        auto& grid = Harrowmere::Inventory::Data();
        grid.unlockedCells = Harrowmere::Inventory::MaxCells - 1;
        grid.data.clear();
        for (int cell = 0; cell < Harrowmere::Inventory::MaxCells; ++cell)
            grid.data[cell] = Harrowmere::Inventory::SoldierId(kGrade);
        Harrowmere::Inventory::Save();
        app::FinishBoot(world, kDt);

        app::Autoplay autoplay(1, kDt);
        std::optional<app::RunRecord> run;
        autoplay.onRun = [&run](const app::RunRecord& r) { run = r; };
        std::optional<Clock::time_point> start;
        while (!autoplay.Done() && !run) {
            const auto b0 = Clock::now();
            autoplay.BeforeFrame(world);
            const double bot = Since(b0);
            const bool playing = Oskvane::GameKit::GameController::GameState() == Oskvane::GameKit::GameStates::Game;
            if (playing && !start) start = b0;
            const auto f0 = Clock::now();
            world.Frame(kDt);
            const double frame = Since(f0);
            autoplay.AfterFrame();
            if (playing) {
                out.frames.push_back(frame);
                out.bot.push_back(bot);
            }
        }
        out.wall = start ? Since(*start) : 0.0;
        out.run = run.value_or(app::RunRecord{});
        world.Quit();
    }
    engine::FrameTimingManager::SetSource(nullptr);
    app::ResetStartupForTests();
    engine::Platform::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
    return out;
}

void BM_HeaviestLevelRun(benchmark::State& state) {
    std::vector<double> frames, bot;
    double wall = 0.0, game = 0.0;
    int won = 0, runs = 0;
    for (auto _ : state) {
        const Played p = PlayOnce();
        state.SetIterationTime(p.wall);
        frames.insert(frames.end(), p.frames.begin(), p.frames.end());
        bot.insert(bot.end(), p.bot.begin(), p.bot.end());
        wall += p.wall;
        game += p.run.seconds;
        won += p.run.won ? 1 : 0;
        ++runs;
    }
    state.counters["realtime_x"] = wall > 0.0 ? game / wall : 0.0;
    state.counters["frame_median_us"] = Percentile(frames, 0.5) * 1e6;
    state.counters["frame_p95_us"] = Percentile(frames, 0.95) * 1e6;
    state.counters["bot_median_us"] = Percentile(bot, 0.5) * 1e6;
    state.counters["won"] = runs > 0 ? static_cast<double>(won) / runs : 0.0;
    state.counters["run_s"] = runs > 0 ? game / runs : 0.0;
}
BENCHMARK(BM_HeaviestLevelRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
