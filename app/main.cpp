// harrowmere: the desktop game, or with --headless the same scenes on null
// backends for tests, benchmarks and bots.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Autoplay.h"
#include "app/StatusFile.h"
#include "app/ColdStart.h"
#include "app/LevelDump.h"
#include "app/Options.h"
#include "app/Session.h"
#include "app/SimulatedFrameTiming.h"
#include "app/Startup.h"
#include "engine/core/World.h"
#include "engine/platform/OutputFile.h"
#include "engine/platform/StopSignal.h"
#include "engine/render/Graphics.h"

#ifdef HARROWMERE_HAS_DESKTOP
#include "app/desktop/Desktop.h"
#endif

namespace {

// Exit codes besides 0: 1 the run could not start or failed, 2 a bad command
// line, 3 the data folder is held by another instance or cannot be locked,
// 4 stopped by a signal (after saving, as on closing the window).
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFolderInUse = 3;
constexpr int kExitStopped = 4;

// The files the command line names for writing, checked before anything
// runs: a recording that could not be written would lose the whole session.
bool CheckOutputs(const app::AppOptions& options) {
    const std::pair<const char*, const std::string*> outputs[] = {
        {"--record", &options.record}, {"--status-file", &options.statusFile}, {"--trace-saves", &options.traceSaves}};
    for (const auto& [option, path] : outputs) {
        if (path->empty()) continue;
        if (const engine::IoStatus can = engine::OutputFile::Check(*path); !can) {
            std::fprintf(stderr, "harrowmere: %s '%s' cannot be written: %s\n", option, path->c_str(),
                         can.error().message.c_str());
            return false;
        }
    }
    return true;
}

int RunHeadless(const app::AppOptions& options) {
    app::SimulatedFrameTiming timing(options.frameTime);
    engine::FrameTimingManager::SetSource(&timing);
    engine::World world;
    std::string error;
    if (!app::RunStartup(world, options, error)) {
        std::fprintf(stderr, "harrowmere: %s\n", error.c_str());
        return kExitUsage;
    }
    if (options.exitAfterFirstFrame) {
        app::ColdStart::Get().Mark("startup");
        app::FinishBoot(world, options.frameTime);
        app::ColdStart::Get().Mark("bootFrame");
        world.Frame(options.frameTime);
        app::ColdStart::Get().Mark("firstFrame");
        std::printf("%s\n", app::ColdStart::Get().Json().c_str());
        std::fflush(stdout);  // the figure is now, not after the tear-down
        world.Quit();
        engine::FrameTimingManager::SetSource(nullptr);
    } else if (options.autoplay) {
        // The bot plays in the game scene; it prints a line per run as it goes.
        app::FinishBoot(world, options.frameTime);
        const int played = app::RunAutoplay(world, options);
        world.Quit();
        engine::FrameTimingManager::SetSource(nullptr);
        if (played != 0) return played;
    } else {
        long long frames = options.frames >= 0 ? options.frames : 600;
        if (options.seconds >= 0) frames = static_cast<long long>(options.seconds / options.frameTime + 0.5);
        std::optional<app::StatusFile> status;
        if (!options.statusFile.empty()) status.emplace(options.statusFile);
        for (long long i = 0; i < frames && !engine::StopSignal::Received(); ++i) {
            world.Frame(options.frameTime);
            if (status) status->Write(world);
        }
        const std::optional<std::string> sceneReport = app::SceneReportJson(world);
        world.Quit();
        engine::FrameTimingManager::SetSource(nullptr);
        app::PrintFinalLine(sceneReport ? *sceneReport : app::StatusJson());
        if (status && status->Failed()) {
            std::fprintf(stderr, "harrowmere: the status file '%s' could not be written\n", options.statusFile.c_str());
            return kExitFailed;
        }
    }
    // A run whose progress did not reach the disk must not pass for a good one.
    if (const int errors = app::SaveErrors(); errors > 0) {
        std::fprintf(stderr, "harrowmere: %d saves did not reach the disk (see the warnings above)\n", errors);
        return kExitFailed;
    }
    return 0;
}

int RunSession(const app::AppOptions& options) {
    if (options.headless) return RunHeadless(options);
#ifdef HARROWMERE_HAS_DESKTOP
    return app::RunDesktop(options);
#else
    std::fprintf(stderr, "harrowmere: this build has no desktop backend; use --headless\n");
    return kExitFailed;
#endif
}

// A run a signal ended has saved and written what it would have on closing
// the window; its code says it was stopped, unless it failed.
int Stopped(int code) {
    const int signal = engine::StopSignal::Received();
    if (!signal) return code;
    std::fprintf(stderr, "harrowmere: stopped by %s; the progress is saved\n", engine::StopSignal::Name(signal));
    return code == 0 ? kExitStopped : code;
}

bool HasWindowSystem() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
    app::ColdStart::Get();  // the cold start's clock starts here
    engine::StopSignal::Install();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseOptions(args);
    if (parsed.help) {
        std::printf("%s", app::Usage().c_str());
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "harrowmere: %s\n%s", parsed.error.c_str(), app::Usage().c_str());
        return kExitUsage;
    }
    const app::AppOptions& options = *parsed.options;
    if (!CheckOutputs(options)) return kExitUsage;
    if (!options.headless && !HasWindowSystem()) {
        std::fprintf(stderr, "harrowmere: no window system (DISPLAY and WAYLAND_DISPLAY are unset); "
                             "use --headless to run without a window\n");
        return kExitFailed;
    }
    // The dump and the replay run on folders of their own; they claim no other.
    if (options.headless && options.dumpLevel >= 0) return app::RunLevelDump(options);
    if (!options.replay.empty()) return Stopped(app::RunReplay(options));
    // Held until the process ends.
    const auto folder = app::ClaimDataFolder(options);
    if (!folder) {
        std::fprintf(stderr, "harrowmere: %s\n", folder.error().message.c_str());
        return kExitFolderInUse;
    }
    std::optional<app::SessionRecording> recording;
    if (!options.record.empty()) recording.emplace(options);
    int code = RunSession(options);
    if (recording) {
        // The line a replay ends with; the other runs printed theirs already.
        if (options.autoplay || !options.headless) app::PrintFinalLine(app::StatusJson());
        if (std::string error; !recording->Finish(error)) {
            std::fprintf(stderr, "harrowmere: %s\n", error.c_str());
            code = kExitFailed;
        }
    }
    return Stopped(code);
}
