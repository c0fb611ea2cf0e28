// The heaviest fight of the game, headless: nine grade-9 soldiers standing
// at the end of the track and firing at 120 arena zombies and a boss that
// chase them on the arena's navigation mesh, on the last boss level with
// the damage upgrade at 15, so the auras show and every spawn is at its cap.
// Zombies that die are replaced at the back of the arena between frames, so
// the crowd stays at 120 for the whole measurement; every 10 s of game time
// the fight starts afresh, before the squad can be worn down.
//
// Each World::Frame (physics, navigation, units, routines, tweens,
// animators) is timed on its own; the counters give the median and the
// 95th percentile of those frames, and what the fight held on average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/run/RunState.h"
#include "ArenaStage.h"
#include "content/Content.h"
#include "engine/core/ClassState.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Platform.h"
#include "game/combat/Projectile.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/flow/LevelController.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/SaveRecords.h"
#include "kit/templates/DataBase.h"
#include "kit/templates/EffectSpawner.h"

using namespace engine;
using namespace Harrowmere;
namespace GameKit = Oskvane::GameKit;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kZombies = 120;
constexpr int kLevelIndex = 99;     // a boss level, hit points x 2
constexpr int kDamageLevel = 15;    // the aura's last colour, bullets x 1.69
constexpr int kWarmUpFrames = 150;  // the crowd reaches the squad, the caps fill
constexpr int kFightFrames = 600;
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

using arena_stage::StageDriver;

class Fight {
public:
    Fight() {
        Reset();
        Content::RegisterResources();
        GameKit::DataBase::Init();
        GameKit::SaveLoad::Init();  // makes the save folder
        GameKit::SaveLoad::SaveProgress(GameKit::ProgressData(kLevelIndex, 0, kDamageLevel, 0, 0, false));
        GameKit::SaveLoad::ResetForTests();
        GameKit::SaveLoad::Init();
        GameKit::GameController::Init();
        Random::InitState(kLevelIndex);
        Build();
        GameKit::GameController::StartGame();
        StageDriver::SetFightStage(true);
        for (int i = 0; i < kWarmUpFrames; ++i) Step();
    }
    ~Fight() {
        world.Quit();
        Reset();
    }

    struct Timing {
        double wall, cpu;  // seconds
    };
    // One frame, timed, after topping the crowd up untimed. The thread's own
    // CPU time beside the wall clock: on a machine shared with other work the
    // wall clock also counts the time the frame spent waiting for a core.
    Timing Step() {
        TopUp();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadSeconds();
        world.Frame(kDt);
        const double c1 = ThreadSeconds();
        const auto t1 = std::chrono::steady_clock::now();
        return {std::chrono::duration<double>(t1 - t0).count(), c1 - c0};
    }

    int Bullets() const { return static_cast<int>(world.FindObjectsOfType<Projectile>().size()); }

    World world;
    int replaced = 0;  // zombies killed and put back

private:
    static void Reset() {
        engine::ResetClassState();
    }

    void Build() {
        arena_stage::BuildGround(world);
        arena_stage::PlaceSquad(world, std::vector<int>(9, 9));
        for (int i = 0; i < kZombies; ++i) arena_stage::SpawnZombie(world);
        arena_stage::SpawnBoss(world);
    }

    void TopUp() {
        int alive = 0;
        bool boss = false;
        for (const Zombie* z : Zombie::Zombies()) {
            if (z->Dead()) continue;
            ++alive;
            boss = boss || z->IsBoss();
        }
        if (boss) --alive;
        for (; alive < kZombies; ++alive) {
            arena_stage::SpawnZombie(world);
            ++replaced;
        }
        if (!boss) arena_stage::SpawnBoss(world);
    }
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// How deep the horde's bodies sink into each other, the crowd's measure of
// "zombies do not walk through each other": for each zombie its deepest
// overlap with another, as a share of their two radii; the mean and the
// 95th percentile over the horde.
struct Overlap {
    double mean = 0.0, p95 = 0.0;
};
Overlap HordeOverlap() {
    struct Body {
        Vector3 at;
        float radius;
    };
    std::vector<Body> bodies;
    for (const Zombie* z : Zombie::Zombies())
        if (const NavMeshAgent* a = z->agent.Get(); a && !z->Dead())
            bodies.push_back({z->transform().position(), a->radius()});
    std::vector<double> deepest;
    for (size_t i = 0; i < bodies.size(); ++i) {
        double d = 0.0;
        for (size_t j = 0; j < bodies.size(); ++j) {
            if (i == j) continue;
            const float reach = bodies[i].radius + bodies[j].radius;
            const float apart = glm::length(Vector2(bodies[i].at.x - bodies[j].at.x, bodies[i].at.z - bodies[j].at.z));
            d = std::max(d, static_cast<double>(std::max(reach - apart, 0.0f) / reach));
        }
        deepest.push_back(d);
    }
    if (deepest.empty()) return {};
    double sum = 0.0;
    for (const double d : deepest) sum += d;
    return {sum / static_cast<double>(deepest.size()), Percentile(deepest, 0.95)};
}


// The progress file is rewritten at every kill (each coin change saves at
// once); `folder` says where it lives.
void RunFight(benchmark::State& state, const std::filesystem::path& folder) {
    // The process id keeps two runs at once (a profiler beside a plain run) off each other's saves.
    const auto dir = folder / ("hm-bench-combat-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Platform::SetPersistentDataPath(dir.string());

    std::vector<double> frames, cpu;
    double bullets = 0.0, effects = 0.0, zombies = 0.0, squad = 0.0, kills = 0.0, overlap = 0.0, overlapP95 = 0.0;
    auto fight = std::make_unique<Fight>();
    int inFight = 0;
    for (auto _ : state) {
        if (inFight == kFightFrames) {
            kills += fight->replaced;
            fight.reset();
            fight = std::make_unique<Fight>();
            inFight = 0;
        }
        const Fight::Timing t = fight->Step();
        state.SetIterationTime(t.wall);
        frames.push_back(t.wall);
        cpu.push_back(t.cpu);
        ++inFight;
        if (inFight % 30 == 0) {  // a sample of what the fight holds, every half second
            bullets += fight->Bullets();
            effects += GameKit::EffectSpawner::EffectsCounts;
            zombies += static_cast<double>(Zombie::Zombies().size());
            squad += static_cast<double>(Soldier::TakenSoldiers().size());
            const Overlap o = HordeOverlap();
            overlap += o.mean;
            overlapP95 += o.p95;
        }
    }
    kills += fight->replaced;
    fight.reset();
    const double samples = std::max(1.0, static_cast<double>(frames.size() / 30));
    state.counters["median_us"] = Percentile(frames, 0.5) * 1e6;
    state.counters["p95_us"] = Percentile(frames, 0.95) * 1e6;
    state.counters["cpu_median_us"] = Percentile(cpu, 0.5) * 1e6;
    state.counters["cpu_p95_us"] = Percentile(cpu, 0.95) * 1e6;
    state.counters["bullets"] = bullets / samples;
    state.counters["effects"] = effects / samples;
    state.counters["zombies"] = zombies / samples;
    state.counters["squad"] = squad / samples;
    state.counters["overlap_pct"] = 100.0 * overlap / samples;
    state.counters["overlap_p95_pct"] = 100.0 * overlapP95 / samples;
    state.counters["kills_per_s"] = kills / (static_cast<double>(frames.size()) * kDt);
    Platform::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
}

// The frame's own work: saves go to memory (tmpfs), so only their system
// calls count.
void BM_HeaviestFight(benchmark::State& state) {
    const std::filesystem::path shm("/dev/shm");
    RunFight(state, std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path());
}
BENCHMARK(BM_HeaviestFight)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(3000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same with the progress file on the disk, each save flushed to it.
void BM_HeaviestFightSavingToDisk(benchmark::State& state) { RunFight(state, std::filesystem::temp_directory_path()); }
BENCHMARK(BM_HeaviestFightSavingToDisk)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
