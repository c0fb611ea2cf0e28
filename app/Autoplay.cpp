#include "app/Autoplay.h"

#include <chrono>
#include <cstdio>

#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/platform/ProcessMemory.h"
#include "game/combat/Soldier.h"
#include "game/flow/LevelController.h"
#include "kit/progress/GameController.h"

namespace app {

using Harrowmere::LevelController;
using Harrowmere::Soldier;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;

std::string ToJson(const RunRecord& run) {
    char buf[384];
    std::snprintf(buf, sizeof buf,
                  "{\"level\":%d,\"result\":\"%s\",\"frames\":%lld,\"seconds\":%.3f,\"coinsBefore\":%d,\"coinsAfter\":%d,"
                  "\"blocksScore\":%d,\"zombiesScore\":%d,\"killedZombies\":%d,\"squadLeft\":%d,\"pickedUp\":%d}",
                  run.level, run.won ? "won" : "lost", run.frames, run.seconds, run.coinsBefore, run.coinsAfter,
                  run.blocksScore, run.zombiesScore, run.killedZombies, run.squadLeft, run.pickedUp);
    return buf;
}

std::function<void(const RunRecord&)> RunLinePrinter(const AppOptions& options) {
    if (!options.stats)
        return [](const RunRecord& run) {
            std::printf("%s\n", ToJson(run).c_str());
            std::fflush(stdout);
        };
    engine::ProcessMemory::ResetPeak();
    return [since = std::chrono::steady_clock::now()](const RunRecord& run) mutable {
        const auto now = std::chrono::steady_clock::now();
        const double wall = std::chrono::duration<double>(now - since).count();
        since = now;
        const engine::ProcessMemory::Use memory = engine::ProcessMemory::Read().value_or(engine::ProcessMemory::Use{});
        engine::ProcessMemory::ResetPeak();
        std::string line = ToJson(run);
        line.pop_back();  // the closing brace
        std::printf("%s,\"wallSeconds\":%.4f,\"peakRssKb\":%ld,\"rssKb\":%ld}\n", line.c_str(), wall, memory.peakKb,
                    memory.residentKb);
        std::fflush(stdout);
    };
}

int RunAutoplay(engine::World& world, const AppOptions& options) {
    Autoplay autoplay(options.levels > 0 ? options.levels : 1, options.frameTime);
    autoplay.onRun = RunLinePrinter(options);
    while (!autoplay.Done()) {
        autoplay.BeforeFrame(world);
        world.Frame(options.frameTime);
        autoplay.AfterFrame();
    }
    return 0;
}

void Autoplay::BeforeFrame(engine::World& world) {
    switch (phase_) {
        case Phase::Settle:
            break;
        case Phase::Start:
            Begin();
            break;
        case Phase::Play:
            if (static_cast<double>(run_.frames) * frameTime_ >= kMaxRunSeconds) Issue(SessionCommand::GiveUp);
            break;
        case Phase::Finish:
            break;
    }
    bot_.Step(world);
}

void Autoplay::AfterFrame() {
    switch (phase_) {
        case Phase::Settle:
            if (runsLeft_ > 0) phase_ = Phase::Start;
            break;
        case Phase::Start:
            break;
        case Phase::Play:
            ++run_.frames;
            Tally();
            if (GameController::GameState() != GameStates::Game) {
                Record();
                phase_ = Phase::Finish;
            }
            break;
        case Phase::Finish:
            phase_ = Phase::Settle;
            if (--runsLeft_ <= 0) break;
            // As the end screen's buttons do: the next level after a win, the same one after a loss.
            if (run_.won)
                Issue(SessionCommand::Next);
            else
                Issue(SessionCommand::RestartGame);
            break;
    }
}

void Autoplay::Begin() {
    run_ = RunRecord{};
    run_.level = GameController::LevelIndex();
    run_.coinsBefore = GameController::Coins();
    seen_.clear();
    for (const Soldier* s : Soldier::TakenSoldiers()) seen_.insert(s->GetLifeline());
    Issue(SessionCommand::StartGame);
    phase_ = Phase::Play;
}

void Autoplay::Tally() {
    for (const Soldier* s : Soldier::TakenSoldiers())
        if (seen_.insert(s->GetLifeline()).second) ++run_.pickedUp;
}

void Autoplay::Record() {
    run_.won = GameController::GameState() == GameStates::Won;
    run_.seconds = static_cast<double>(run_.frames) * frameTime_;
    run_.coinsAfter = GameController::Coins();
    run_.blocksScore = LevelController::BlocksScore();
    run_.zombiesScore = LevelController::ZombiesScore();
    run_.killedZombies = LevelController::KilledZombies();
    run_.squadLeft = static_cast<int>(Soldier::TakenSoldiers().size());
    if (onRun) onRun(run_);
}

}  // namespace app
