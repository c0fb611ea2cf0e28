#include "app/Session.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/SimulatedFrameTiming.h"
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/OutputFile.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StopSignal.h"
#include "engine/platform/services/ServiceClients.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"

namespace app {

namespace fs = std::filesystem;
using engine::replay::Replay;
using engine::replay::SavedFile;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::SaveLoad;

namespace {

constexpr int kExitFailed = 1;

#ifndef HARROWMERE_BUILD_ID
#define HARROWMERE_BUILD_ID "unknown"
#endif

// The last final line printed: the end a recording expects.
std::string& FinalLine() {
    static std::string line;
    return line;
}

// False for a code this executable does not issue.
bool Apply(std::uint8_t code) {
    // The enum has a fixed underlying type, so casting any byte is well defined; a code such as 0
    // or 5 matches no case and falls through to false.
    switch (static_cast<SessionCommand>(code)) {
    case SessionCommand::StartGame: GameController::StartGame(); return true;
    case SessionCommand::Next: GameController::Next(); return true;
    case SessionCommand::RestartGame: GameController::RestartGame(); return true;
    case SessionCommand::GiveUp: GameController::GameOver(false); return true;
    }
    return false;
}

// The save folder's files, by name; a file that cannot be read, or whose
// name a replay could not restore, is left out with a warning.
std::vector<SavedFile> SnapshotSaves() {
    std::vector<SavedFile> files;
    std::error_code ec;
    // With the error code given, a folder that does not exist yet yields no entries rather than an
    // exception, so a first session records an empty list.
    for (const fs::directory_entry& e : fs::directory_iterator(SaveLoad::DirPath(), ec)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file(ec)) continue;
        engine::IoResult<engine::Files::Bytes> bytes = engine::Files::ReadAll(e.path().string(), engine::replay::kMaxFileBytes);
        if (!engine::replay::IsPlainFileName(name) || !bytes || files.size() >= engine::replay::kMaxFiles) {
            engine::Log::Warning("The recording leaves out the save file '" + name + "'; its replay starts without it");
            continue;
        }
        files.push_back({name, std::move(*bytes)});
    }
    // Directory order is unspecified; sorting makes the list independent of it.
    std::sort(files.begin(), files.end(), [](const SavedFile& a, const SavedFile& b) { return a.name < b.name; });
    return files;
}

// The save folder as the session or the replay leaves it: every save on disk.
std::uint64_t SavesDigestNow() {
    SaveLoad::Flush();
    return engine::replay::SavesDigest(SnapshotSaves());
}

// The folder a replay runs in: the one given, or a fresh private one
// (mkdtemp: a new name of its own, mode 0700) that goes when the replay
// ends, with everything the run wrote there.
class ReplayFolder {
public:
    explicit ReplayFolder(const std::string& given) : path_(given) {
        if (!path_.empty()) return;
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "harrowmere-replay-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        path_ = pattern;
        temporary_ = true;
    }
    ~ReplayFolder() {
        if (!temporary_) return;
        // The analytics client writes its buffer when it goes, at the
        // process's end: sent now, it finds nothing to write then, into a
        // folder that is gone.
        engine::services::Analytics().SendBufferedEvents();
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;
    // "" when no temporary folder could be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool temporary_ = false;
};

// The recording's saves into the claimed folder, whose save folder must hold nothing yet.
bool RestoreSaves(const Replay& replay, std::string& error) {
    const std::string dir = SaveLoad::DirPath();
    std::error_code ec;
    // A missing or an empty folder passes; a plain file of that name or a folder with any entry is
    // refused, so existing saves are neither mixed in nor overwritten.
    if (fs::exists(dir, ec) && !(fs::is_directory(dir, ec) && fs::is_empty(dir, ec))) {
        error = "the replay starts from the recording's saves, and '" + dir +
                "' is already there; give an empty or new --data-dir";
        return false;
    }
    if (engine::IoStatus made = engine::Files::CreateDirectories(dir); !made) {
        error = "cannot make '" + dir + "': " + made.error().message;
        return false;
    }
    for (const SavedFile& f : replay.files)
        if (engine::IoStatus written = engine::Files::WriteAtomic(dir + "/" + f.name, f.bytes); !written) {
            error = "cannot write '" + dir + "/" + f.name + "': " + written.error().message;
            return false;
        }
    return true;
}

// Starts up and runs the recorded frames; the final line, or none (with `error`).
std::optional<std::string> Play(engine::replay::ReplayPlayer& player, const AppOptions& run, std::string& error) {
    const auto& events = player.replay().events;
    const auto firstStep = std::find_if(events.begin(), events.end(),
                                        [](const auto& e) { return e.kind == engine::replay::EventKind::FrameTime; });
    SimulatedFrameTiming timing(firstStep != events.end() && firstStep->value.x > 0.0f ? firstStep->value.x : run.frameTime);
    engine::FrameTimingManager::SetSource(&timing);
    engine::World world;
    if (!RunStartup(world, run, error)) {
        engine::FrameTimingManager::SetSource(nullptr);
        return std::nullopt;
    }
    std::string unknown;
    const auto command = [&](std::uint8_t code) {
        if (!Apply(code) && unknown.empty())
            unknown = "command " + std::to_string(code) + " at frame " + std::to_string(player.FramesBegun()) +
                      " is not one this game issues";
    };
    // Past the first place it left the recording a run is not a replay of it: it stops there.
    for (std::int64_t i = 0; i < player.Frames() && player.Divergence().empty() && unknown.empty() &&
                             !engine::StopSignal::Received();
         ++i)
        world.Frame(player.BeginFrame(world, command));
    const std::optional<std::string> sceneReport = SceneReportJson(world);
    world.Quit();
    engine::FrameTimingManager::SetSource(nullptr);
    // A replay stopped by a signal has not played all the readings it holds.
    if (!engine::StopSignal::Received()) player.Finish();
    if (!unknown.empty()) error = unknown;
    return sceneReport ? *sceneReport : StatusJson();
}

}  // namespace

// Where a replay that followed its recording to the last frame ended
// elsewhere than the session: "" when it ended at the same place.
std::string EndedElsewhere(const engine::replay::End& end, const std::string& finalLine, std::uint64_t digest) {
    std::string what;
    if (finalLine != end.finalLine)
        what = "its final line is " + finalLine + " where the session's was " + end.finalLine;
    else if (digest != end.savesDigest)
        what = "its save files differ from the ones the session left";
    if (!what.empty() && end.build != BuildId())
        what += " (recorded by the build '" + end.build + "', this is '" + BuildId() + "')";
    return what;
}

void PrintFinalLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    FinalLine() = line;
}

std::string BuildId() { return HARROWMERE_BUILD_ID; }

void Issue(SessionCommand command) {
    // Recorded before it is applied, so the recorder has the command ahead of anything the action
    // itself causes to be recorded.
    if (auto* recorder = engine::replay::ReplayRecorder::Active()) recorder->RecordCommand(static_cast<std::uint8_t>(command));
    Apply(static_cast<std::uint8_t>(command));
}

SessionRecording::SessionRecording(const AppOptions& options) : path_(options.record) {
    // The start-up can change the saves: with a start level it writes the progress anew. The
    // snapshot holds the state before that, and the replay's own start-up repeats the change from
    // the recorded options.
    recorder_.emplace(SessionArgs(options), SnapshotSaves());
}

std::vector<std::uint8_t> SessionRecording::End() {
    Replay replay = recorder_->Finish();
    recorder_.reset();
    replay.end = engine::replay::End{BuildId(), FinalLine(), SavesDigestNow()};
    return engine::replay::Encode(replay);
}

bool SessionRecording::Finish(std::string& error) {
    if (engine::IoStatus written = engine::OutputFile(path_).Replace(End()); !written) {
        error = "cannot write the recording '" + path_ + "': " + written.error().message;
        return false;
    }
    return true;
}

int RunReplay(const AppOptions& options) {
    // 1. the recording, and the options it was made with
    engine::IoResult<Replay> replay = engine::replay::ReadFile(options.replay);
    if (!replay) {
        std::fprintf(stderr, "harrowmere: cannot replay '%s': %s\n", options.replay.c_str(), replay.error().message.c_str());
        return kExitFailed;
    }
    std::string error;
    std::optional<AppOptions> run = ParseSessionArgs(replay->args, error);
    if (!run) {
        std::fprintf(stderr, "harrowmere: cannot replay '%s': its options are not this game's (%s)\n",
                     options.replay.c_str(), error.c_str());
        return kExitFailed;
    }
    // Every frame of this game reads the local clock (the notifications ask it
    // each frame): a recording claiming more frames than readings cannot be one.
    if (static_cast<std::uint64_t>(replay->frames) > replay->clock.size() + 1) {
        std::fprintf(stderr, "harrowmere: cannot replay '%s': it claims %lld frames but holds %zu clock readings, "
                             "and every frame reads the clock\n",
                     options.replay.c_str(), static_cast<long long>(replay->frames), replay->clock.size());
        return kExitFailed;
    }
    if (!replay->end)
        std::fprintf(stderr, "harrowmere: '%s' is a version 1 recording, which holds no end: where the replay ends is not checked\n",
                     options.replay.c_str());
    // 2. its folder, claimed, with the saves the session started from
    const ReplayFolder folder(options.dataDir);
    if (folder.path().empty()) {
        std::fprintf(stderr, "harrowmere: cannot make a temporary folder for the replay; give --data-dir\n");
        return kExitFailed;
    }
    run->headless = true;
    run->dataDir = folder.path();
    const auto lock = ClaimDataFolder(*run);
    if (!lock) {
        std::fprintf(stderr, "harrowmere: %s\n", lock.error().message.c_str());
        return 3;
    }
    if (!RestoreSaves(*replay, error)) {
        std::fprintf(stderr, "harrowmere: %s\n", error.c_str());
        return kExitFailed;
    }
    // 3. the frames
    engine::replay::ReplayPlayer player(std::move(*replay));
    const std::optional<std::string> line = Play(player, *run, error);
    if (!line) {
        std::fprintf(stderr, "harrowmere: %s\n", error.c_str());
        return kExitFailed;
    }
    std::printf("%s\n", line->c_str());
    int code = 0;
    if (!player.Divergence().empty() || !error.empty()) {
        std::fprintf(stderr, "harrowmere: the replay left the recording, and stopped there: %s\n",
                     !error.empty() ? error.c_str() : player.Divergence().c_str());
        code = kExitFailed;
    } else if (const std::optional<engine::replay::End>& end = player.replay().end; end && !engine::StopSignal::Received()) {
        if (const std::string elsewhere = EndedElsewhere(*end, *line, SavesDigestNow()); !elsewhere.empty()) {
            std::fprintf(stderr, "harrowmere: the replay ended elsewhere than the recording: %s\n", elsewhere.c_str());
            code = kExitFailed;
        }
    }
    if (const int errors = SaveErrors(); errors > 0) {
        std::fprintf(stderr, "harrowmere: %d saves did not reach the disk (see the warnings above)\n", errors);
        code = kExitFailed;
    }
    return code;
}

}  // namespace app
