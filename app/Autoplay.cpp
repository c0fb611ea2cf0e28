/*
 * Plays a series of runs by feeding pointer gestures into the world and turns each finished run
 * into one JSON line. The caller puts BeforeFrame and AfterFrame around every world frame: the
 * first feeds input for the current phase, the second reads what the frame made of it and usually
 * moves the phase on. Both work on the same gesture and the same record, which is cleared in
 * Settle, counted into while shopping and playing, and handed out when play ends. A failure text
 * set at any step ends the series through Done.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "app/Session.h"
#include "app/ShopPolicy.h"
#include "app/StatusFile.h"
#include "content/Screens.h"
#include "engine/core/World.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/StopSignal.h"
#include "game/combat/Soldier.h"
#include "game/flow/LevelController.h"
#include "game/inventory/Inventory.h"
#include "game/ui/GameUI.h"
#include "kit/progress/GameController.h"

namespace app {

using Harrowmere::Inventory;
using Harrowmere::LevelController;
using Harrowmere::Soldier;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;
namespace Controls = Harrowmere::Content::Controls;

namespace {

// A shop visit that goes on longer than this is a gesture that changes nothing.
constexpr int kMaxShopGestures = 100;
// A play click that the screen did not take (a window came up first) is tried again this often.
constexpr int kMaxStartAttempts = 3;

// The grid's grades, highest first.
std::vector<int> GridGrades() {
    std::vector<int> grades;
    for (const auto& [cell, grade] : ShopPolicy::Grades()) grades.push_back(grade);
    std::sort(grades.begin(), grades.end(), std::greater<>());
    return grades;
}

// The comma goes in front of each value but the first, told by `out` still being empty: {3, 2, 2}
// gives 3,2,2 and an empty grid gives nothing between the brackets.
std::string Join(const std::vector<int>& values) {
    std::string out;
    for (const int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
}

}  // namespace

std::string ToJson(const RunRecord& run) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"level\":%d,\"result\":\"%s\",\"frames\":%lld,\"seconds\":%.3f,\"coinsBefore\":%d,\"coinsAfter\":%d,"
                  "\"blocksScore\":%d,\"zombiesScore\":%d,\"killedZombies\":%d,\"squadLeft\":%d,\"pickedUp\":%d,"
                  "\"bought\":%d,\"merged\":%d,\"spent\":%d,\"collected\":%d,\"damage\":%d,\"income\":%d,\"squad\":[",
                  run.level, run.won ? "won" : "lost", run.frames, run.seconds, run.coinsBefore, run.coinsAfter,
                  run.blocksScore, run.zombiesScore, run.killedZombies, run.squadLeft, run.pickedUp, run.bought,
                  run.merged, run.spent, run.collected, run.damage, run.income);
    // The squad has no fixed length, so it is joined on as a string instead of going through the
    // buffer.
    return buf + Join(run.squad) + "]}";
}

std::function<void(const RunRecord&)> RunLinePrinter(const AppOptions& options) {
    if (!options.stats)
        return [](const RunRecord& run) {
            std::printf("%s\n", ToJson(run).c_str());
            std::fflush(stdout);
        };
    // Starts the first line's peak here, so that it leaves out what the process used before.
    engine::ProcessMemory::ResetPeak();
    return [since = std::chrono::steady_clock::now()](const RunRecord& run) mutable {
        const auto now = std::chrono::steady_clock::now();
        const double wall = std::chrono::duration<double>(now - since).count();
        since = now;
        // A failed read prints the defaults of Use rather than dropping the line.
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
    // A level count of zero or less still plays one run.
    Autoplay autoplay(options.levels > 0 ? options.levels : 1, options.frameTime);
    autoplay.onRun = RunLinePrinter(options);
    std::optional<StatusFile> status;
    if (!options.statusFile.empty()) status.emplace(options.statusFile);
    while (!autoplay.Done() && !engine::StopSignal::Received()) {
        autoplay.BeforeFrame(world);
        world.Frame(options.frameTime);
        autoplay.AfterFrame();
        if (status) status->Write(world);
    }
    if (status && status->Failed()) {
        std::fprintf(stderr, "harrowmere: the status file '%s' could not be written\n", options.statusFile.c_str());
        return 1;
    }
    if (autoplay.Failure().empty()) return 0;
    std::fprintf(stderr, "harrowmere: the bot stopped: %s\n", autoplay.Failure().c_str());
    return 1;
}

Autoplay::Autoplay(int runs, float frameTime, Shopping shopping)
    : runsLeft_(runs), frameTime_(frameTime), shopping_(shopping) {
    // The handler captures `this` and is registered under it, the key the destructor removes it
    // by.
    GameController::onCoinsChanged.Add(this, [this](int value, int diff) { OnCoinsChanged(value, diff); });
}

Autoplay::~Autoplay() { GameController::onCoinsChanged.Remove(this); }

void Autoplay::BeforeFrame(engine::World& world) {
    switch (phase_) {
        case Phase::Settle:
            break;
        case Phase::Shop:
            Shop(world);
            break;
        case Phase::Start:
            Start(world);
            break;
        case Phase::Play:
            // Frames already played decide: at 0.025 s a frame the command goes out from 24000
            // frames on. The phase changes only when AfterFrame sees the game state leave Game.
            if (static_cast<double>(run_.frames) * frameTime_ >= kMaxRunSeconds) Issue(SessionCommand::GiveUp);
            bot_.Step(world);
            break;
        case Phase::Finish:
            Finish(world);
            break;
    }
}

void Autoplay::AfterFrame() {
    // Counted before the switch, so a phase entered below starts its first BeforeFrame at 0, which
    // Finish relies on.
    ++phaseFrames_;
    switch (phase_) {
        case Phase::Settle:
            if (runsLeft_ <= 0) break;
            // The grid as the shop finds it, and a new record to count into.
            run_ = RunRecord{};
            // The baselines Begin subtracts from; they must be read before the first shop gesture
            // changes the grid.
            boughtBefore_ = Inventory::Data().boughtSoldiers;
            soldiersBefore_ = static_cast<int>(GridGrades().size());
            Enter(shopping_ == Shopping::On ? Phase::Shop : Phase::Start);
            break;
        case Phase::Shop:
            break;
        case Phase::Start:
            AfterStart();
            break;
        case Phase::Play:
            ++run_.frames;
            Tally();
            if (GameController::GameState() != GameStates::Game) {
                Record();
                --runsLeft_;
                Enter(Phase::Finish);
            }
            break;
        case Phase::Finish:
            AfterFinish();
            break;
    }
}

// Drops the gesture and the press, so a repeated Start presses afresh. The shop and start counters
// are left alone: they add up over the retries before a run, and Begin clears them.
void Autoplay::Enter(Phase phase) {
    phase_ = phase;
    phaseFrames_ = 0;
    gesture_.reset();
    pressed_ = false;
}

// Does not block: it is called once a frame and fails when the phase, counted from its entry, has
// lasted too long. The first failure is the one kept.
void Autoplay::Wait(const char* what) {
    if (phaseFrames_ > kMaxWaitFrames && failure_.empty())
        failure_ = std::string(what) + " did not come within " + std::to_string(kMaxWaitFrames) + " frames";
}

// --- the steps ----------------------------------------------------------------------------

void Autoplay::Shop(engine::World& world) {
    // The policy is asked again only after the last gesture is done, so it judges the grid that
    // gesture left. With nothing left to do, Start gets this same frame.
    if (!gesture_ || gesture_->Done()) {
        gesture_ = ShopPolicy::Next(world);
        if (!gesture_) {
            Enter(Phase::Start);
            return Start(world);
        }
        if (++shopGestures_ > kMaxShopGestures) {
            failure_ = "the shop's gestures went on past " + std::to_string(kMaxShopGestures);
            return;
        }
    }
    gesture_->Feed();
}

void Autoplay::Start(engine::World& world) {
    if (!pressed_) {
        // Play takes a press once the start screen has shown a moment.
        const Harrowmere::GameUI* ui = Harrowmere::GameUI::Instance().Get();
        if (ui && !ui->PlayReady()) return Wait("play to take a press");
        // The first level has no play button: the stick's first touch plays.
        if (const auto play = Harrowmere::Content::FindControl(world, Controls::kPlay))
            gesture_ = Gesture::Click(play->rect.center());
        else
            bot_.Press();
        // Keeps later frames from pressing again; they only feed the click to its end.
        pressed_ = true;
    }
    if (gesture_) gesture_->Feed();
}

void Autoplay::AfterStart() {
    if (GameController::GameState() == GameStates::Game) {
        Begin();
        Enter(Phase::Play);
        return;
    }
    // A click has until its gesture is done to start the run. The stick's press has no gesture, so
    // it gets one frame.
    if (!pressed_ || (gesture_ && !gesture_->Done())) return;
    // Not taken (a window came up in front, say): the shop closes it, then play again.
    bot_.Release();
    if (++startAttempts_ > kMaxStartAttempts) {
        failure_ = "the run did not start after " + std::to_string(kMaxStartAttempts) + " presses of play";
        return;
    }
    Enter(shopping_ == Shopping::On ? Phase::Shop : Phase::Start);
}

void Autoplay::Finish(engine::World& world) {
    // The first frame only lifts the finger, so the run's drag is over before a button is clicked.
    // After the last run AfterFinish settles right behind it.
    if (phaseFrames_ == 0) {
        bot_.Release();
        return;
    }
    if (runsLeft_ <= 0) return;
    // A look at the end screen's figures first, as a player takes.
    if (static_cast<float>(phaseFrames_) * frameTime_ < kEndScreenSeconds) return;
    if (!gesture_) {
        const char* button = run_.won ? Controls::kNext : Controls::kRestart;
        const auto view = Harrowmere::Content::FindControl(world, button);
        if (!view || !view->pressable) return Wait(button);
        gesture_ = Gesture::Click(view->rect.center());
    }
    gesture_->Feed();
}

void Autoplay::AfterFinish() {
    if (runsLeft_ <= 0 || GameController::GameState() == GameStates::Pre) {
        Enter(Phase::Settle);
        return;
    }
    // With the gesture gone, Finish looks the button up again and clicks where it is now.
    if (gesture_ && gesture_->Done()) gesture_.reset();  // not taken: press again
    Wait("the next level after the end screen");
}

// --- the record ---------------------------------------------------------------------------

void Autoplay::OnCoinsChanged(int /*value*/, int diff) {
    // Coins earned during a run or on the end screen belong to neither figure. In the shop a
    // change of -50 adds 50 to spent, and +30 adds 30 to collected.
    if (phase_ != Phase::Shop && phase_ != Phase::Start) return;
    if (diff < 0) run_.spent -= diff;
    else run_.collected += diff;
}

void Autoplay::Begin() {
    run_.level = GameController::LevelIndex();
    run_.coinsBefore = GameController::Coins();
    run_.damage = GameController::Damage();
    run_.income = GameController::Income();
    run_.squad = GridGrades();
    run_.bought = Inventory::Data().boughtSoldiers - boughtBefore_;
    // Each merge leaves one soldier fewer: 4 before, 3 bought and 5 now on the grid make 4 + 3 - 5
    // = 2 merges. Squad and bought must be set first.
    run_.merged = soldiersBefore_ + run_.bought - static_cast<int>(run_.squad.size());
    shopGestures_ = 0;
    startAttempts_ = 0;
    seen_.clear();
    // The starting squad counts as seen, so Tally adds only those who join later.
    for (const Soldier* s : Soldier::TakenSoldiers()) seen_.insert(s->GetLifeline());
}

// The insert succeeds once per lifeline, so a soldier counts once however many frames it stays.
void Autoplay::Tally() {
    for (const Soldier* s : Soldier::TakenSoldiers())
        if (seen_.insert(s->GetLifeline()).second) ++run_.pickedUp;
}

void Autoplay::Record() {
    // Any other end state counts as lost, a run given up included.
    run_.won = GameController::GameState() == GameStates::Won;
    run_.seconds = static_cast<double>(run_.frames) * frameTime_;
    run_.coinsAfter = GameController::Coins();
    run_.blocksScore = LevelController::BlocksScore();
    run_.zombiesScore = LevelController::ZombiesScore();
    run_.killedZombies = LevelController::KilledZombies();
    run_.squadLeft = static_cast<int>(Soldier::TakenSoldiers().size());
    // Calling an empty std::function would throw, hence the test. The record is passed by
    // reference and reset in the next Settle, so a receiver that keeps it must copy it.
    if (onRun) onRun(run_);
}

}  // namespace app
