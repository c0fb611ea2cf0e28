#pragma once
// A series of runs played by the bot in a world whose game scene is loaded,
// through the screens as a player meets them, stepped around the caller's
// frames (the headless loop, the desktop loop or a benchmark call
// BeforeFrame, World::Frame, AfterFrame until Done):
//
//   settle  one frame in Pre, so that the level and the squad of the
//           current progress stand and have had their first frame;
//   shop    the shop policy's gestures, one after another, until it has
//           nothing left to do (ShopPolicy; skipped with Shopping::Off);
//   start   once the start screen takes a press (GameUI::PlayReady, as a
//           player waits for the play button), the play button is clicked,
//           or on the first level, which has none, the bot's first touch on
//           the stick starts the run;
//   play    the bot steers (Bot) frame by frame until the run is won or
//           lost; its figures are recorded in the frame that ended it (the
//           scores stay readable through Won and Lost) and handed to onRun;
//   finish  the finger lifts, and after kEndScreenSeconds on the end screen
//           (the win camera settles; tools/screenshots takes it there) its next button (after a
//           win) or restart button (after a loss: the same level again) is
//           clicked, which builds the next level and, from the saved grid,
//           the squad. After the last run it stays on the end screen.
//
// Everything goes through pointer events; the only command is giving up a
// run that is neither won nor lost within kMaxRunSeconds of game time
// (GameOver(false)), so that a stuck bot cannot hang a test. A screen that
// does not come within kMaxWaitFrames (a click that changed nothing, an end
// screen without its button) stops the series with Failure().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/Bot.h"
#include "app/Gesture.h"
#include "app/Options.h"
#include "engine/core/Handle.h"

namespace app {

struct RunRecord {
    int level = 0;
    bool won = false;
    long long frames = 0;  // from the start of the run to the frame that ended it
    double seconds = 0.0;  // the game time of those frames
    int coinsBefore = 0, coinsAfter = 0;  // at the run's start and end
    int blocksScore = 0, zombiesScore = 0, killedZombies = 0;
    int squadLeft = 0;  // squad members at the end
    int pickedUp = 0;   // soldiers that joined the squad during the run
    // Between the previous run (or the start) and this one:
    int bought = 0;     // soldiers bought
    int merged = 0;     // merges
    int spent = 0;      // coins paid in the shop
    int collected = 0;  // coins collected from the passive-income window
    int damage = 0, income = 0;  // the upgrade levels at the run's start
    std::vector<int> squad;      // the grid's grades at the run's start, highest first
};

// {"level":..,"result":"won"|"lost","frames":..,"seconds":..,"coinsBefore":..,
//  "coinsAfter":..,"blocksScore":..,"zombiesScore":..,"killedZombies":..,
//  "squadLeft":..,"pickedUp":..,"bought":..,"merged":..,"spent":..,
//  "collected":..,"damage":..,"income":..,"squad":[..]}
std::string ToJson(const RunRecord& run);

// --autoplay: plays options.levels runs in `world` (its game scene started),
// printing each run's line as it ends; returns the exit code.
int RunAutoplay(engine::World& world, const AppOptions& options);

// Prints a finished run's line on standard output. With --stats the line also
// gives "wallSeconds" (real time since the previous line, the level's load
// included), "peakRssKb" (the most resident memory over that time) and
// "rssKb" (resident at its end): figures of the machine, so a replay or a
// comparison of two runs leaves --stats out.
std::function<void(const RunRecord&)> RunLinePrinter(const AppOptions& options);

class Autoplay {
public:
    static constexpr double kMaxRunSeconds = 600.0;
    static constexpr int kMaxWaitFrames = 600;
    // Seconds of game time the end screen shows before next or restart.
    static constexpr float kEndScreenSeconds = 1.5f;
    // Whether the bot shops between runs (off: the runs keep the grid they find).
    enum class Shopping { On, Off };

    // `runs` runs, each frame `frameTime` seconds long.
    Autoplay(int runs, float frameTime, Shopping shopping = Shopping::On);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Called with every finished run, in the frame that ended it.
    std::function<void(const RunRecord&)> onRun;

    void BeforeFrame(engine::World& world);
    void AfterFrame();
    bool Done() const { return !failure_.empty() || (runsLeft_ <= 0 && phase_ == Phase::Settle); }
    // Why the series stopped early; empty when it did not.
    const std::string& Failure() const { return failure_; }

    const Bot& bot() const { return bot_; }

private:
    enum class Phase { Settle, Shop, Start, Play, Finish };

    void Shop(engine::World& world);
    void Start(engine::World& world);
    void Finish(engine::World& world);
    void AfterStart();
    void AfterFinish();
    void Enter(Phase phase);
    void Wait(const char* what);
    void Begin();
    void Tally();
    void Record();
    void OnCoinsChanged(int value, int diff);

    Phase phase_ = Phase::Settle;
    int runsLeft_;
    float frameTime_;
    Shopping shopping_;
    Bot bot_;
    std::optional<Gesture> gesture_;  // the one being fed
    int phaseFrames_ = 0;
    bool pressed_ = false;  // the start phase has pressed play (or the stick)
    int shopGestures_ = 0, startAttempts_ = 0;  // before the current run
    std::string failure_;
    RunRecord run_;
    int boughtBefore_ = 0, soldiersBefore_ = 0;  // the grid when the shop opened
    // Soldiers seen in the squad during the run, by their lifelines (never reused).
    std::unordered_set<std::shared_ptr<engine::Lifeline>> seen_;
};

}  // namespace app
