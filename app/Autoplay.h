#pragma once
// A series of runs played by the bot in a world whose game scene is loaded,
// stepped around the caller's frames (the headless loop, the desktop loop or
// a benchmark call BeforeFrame, World::Frame, AfterFrame until Done):
//
//   settle  one frame in Pre, so that the level and the squad of the
//           current progress stand and have had their first frame;
//   start   the run begins as the play button begins one
//           (GameController::StartGame), and the bot takes the stick;
//   play    frame by frame until the run is won or lost; its figures are
//           recorded in the frame that ended it (the scores stay readable
//           through Won and Lost) and handed to onRun;
//   finish  one frame in Won or Lost, then back to Pre as the end screen's
//           button would (Next after a win, RestartGame after a loss: the
//           same level again), which builds the next level and, from the
//           saved inventory, the squad.
//
// A run that is neither won nor lost within kMaxRunSeconds of game time is
// given up (GameOver(false)), so that a stuck bot cannot hang a test.
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "app/Bot.h"
#include "app/Options.h"
#include "engine/core/Handle.h"

namespace app {

struct RunRecord {
    int level = 0;
    bool won = false;
    long long frames = 0;  // from the start of the run to the frame that ended it
    double seconds = 0.0;  // the game time of those frames
    int coinsBefore = 0, coinsAfter = 0;
    int blocksScore = 0, zombiesScore = 0, killedZombies = 0;
    int squadLeft = 0;  // squad members at the end
    int pickedUp = 0;   // soldiers that joined the squad during the run
};

// {"level":..,"result":"won"|"lost","frames":..,"seconds":..,"coinsBefore":..,
//  "coinsAfter":..,"blocksScore":..,"zombiesScore":..,"killedZombies":..,
//  "squadLeft":..,"pickedUp":..}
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

    // `runs` runs, each frame `frameTime` seconds long.
    Autoplay(int runs, float frameTime) : runsLeft_(runs), frameTime_(frameTime) {}

    // Called with every finished run, in the frame that ended it.
    std::function<void(const RunRecord&)> onRun;

    void BeforeFrame(engine::World& world);
    void AfterFrame();
    bool Done() const { return runsLeft_ <= 0 && phase_ == Phase::Settle; }

    const Bot& bot() const { return bot_; }

private:
    enum class Phase { Settle, Start, Play, Finish };

    void Begin();
    void Tally();
    void Record();

    Phase phase_ = Phase::Settle;
    int runsLeft_;
    float frameTime_;
    Bot bot_;
    RunRecord run_;
    // Soldiers seen in the squad during the run, by their lifelines (never reused).
    std::unordered_set<std::shared_ptr<engine::Lifeline>> seen_;
};

}  // namespace app
