#pragma once
// Recorded sessions (--record FILE, --replay FILE; the format is
// engine/platform/Replay.h).
//
// A recording starts before the start-up, so that it holds the save folder
// as the session found it and every clock reading the session made, and ends
// after the world has quit. A replay restores those saves into an empty data
// folder (a fresh temporary one without --data-dir, never the player's own),
// starts up with the recorded options, runs the recorded number of frames,
// each with its recorded input, time step and commands, and prints the same
// final line as the session. Its saves then match the session's byte for
// byte; where the run left the recording, it stops there, says so and exits
// with 1, and so where it ends elsewhere than the recording's end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/platform/ReplayTape.h"

namespace app {

// The game-flow actions a driver takes in place of a player's buttons: the
// bot's play, next and restart, and giving up a run that went on too long.
enum class SessionCommand : std::uint8_t { StartGame = 1, Next = 2, RestartGame = 3, GiveUp = 4 };

// Takes the command as the screens' buttons would, and keeps it in the
// session being recorded, if one is.
void Issue(SessionCommand command);

// Prints the run's final line (the scene's report, else the status line) and
// keeps it as the end a recording of the session expects its replays to reach.
void PrintFinalLine(const std::string& line);

// The build that records a session: the commit it was configured from, the
// build type and the compiler. A replay names it where it ends elsewhere.
std::string BuildId();

// --record (or the page's ?record), for the life of the object.
class SessionRecording {
public:
    // After the data folder is claimed, before the start-up.
    explicit SessionRecording(const AppOptions& options);
    // After the session's world has quit: the recording's bytes, its end included.
    std::vector<std::uint8_t> End();
    // End(), written to --record's file; false, with `error`, when it cannot.
    bool Finish(std::string& error);

private:
    std::string path_;
    std::optional<engine::replay::ReplayRecorder> recorder_;
};

// --replay: the whole run, in place of the data folder's claim; returns the exit code.
int RunReplay(const AppOptions& options);

}  // namespace app
