#pragma once
// Command-line options of the harrowmere executable.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    std::string dataDir;          // "" = the platform's default data folder
    long long frames = -1;        // -1 = run until quit (desktop) / 600 (headless)
    double seconds = -1.0;        // alternative to frames, in game time at the fixed frame time
    float frameTime = 1.0f / 60;  // fixed frame time of headless runs
    std::string scene;            // start scene by name; "" = build index 0
    std::string screenshot;       // desktop: write frame N as PNG and exit
    bool stats = false;           // print frame-time statistics as a JSON line at exit
    // Run to the first interactive frame, print the cold-start figures, exit.
    bool exitAfterFirstFrame = false;
    int width = 540;
    int height = 960;
    // Headless: print level L's layout as JSON the moment it is loaded (-1 = no dump).
    int dumpLevel = -1;
    // The bot plays `levels` runs (-1: one) from the saved progress, from
    // `startLevel` when that is >= 0 (saved like a real game's progress).
    bool autoplay = false;
    int levels = -1;
    int startLevel = -1;
    // The firing range (--scene Range): arena zombies (-1 = the scene's own
    // number) and whether a boss joins them.
    int rangeZombies = -1;
    bool rangeBoss = false;
    // A line in this file for every save that reached the disk (the kill
    // test's record of what was durable); "" = none.
    std::string traceSaves;
    // Session recording: --record writes the session to `record` at its end;
    // --replay plays the one in `replay` back headless.
    std::string record;
    std::string replay;
    // Tools and end-to-end tests: the game's state as JSON in this file,
    // rewritten after every frame that changed it ("" = none).
    std::string statusFile;

    bool operator==(const AppOptions&) const = default;
};

struct ParseResult {
    std::optional<AppOptions> options;  // empty on a bad command line
    std::string error;                  // why, when empty
    bool help = false;
};

// One word of the command line: what it takes, where its value lands, the
// values it accepts and its line of help.
struct Option {
    enum class Kind { Flag, Text, Whole, Number, Help };
    struct Range {
        double lo = 0;
        double hi = 0;
        bool openLow = false;  // lo itself is refused
        bool said = true;      // the error names the range
    };
    using Target = std::variant<std::monostate, bool AppOptions::*, std::string AppOptions::*, int AppOptions::*,
                                long long AppOptions::*, double AppOptions::*, float AppOptions::*>;

    std::string_view name;
    std::string_view value;  // the value's name in the usage ("FILE"); "" when it takes none
    Kind kind;
    Target target;
    std::string_view needs;  // what the value must be, as an error says it ("a file")
    Range range;             // the values a whole number or a number takes
    std::string_view help;
    std::string_view alias = {};
};

// Every option, in the order the usage lists them.
std::span<const Option> Options();

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

// The options that shape what a session does (start scene, start level, the
// range's set-up), as command-line words: what a recording keeps, so that
// its replay starts the same way. Frame counts and times, the window and the
// driver (the bot) are not among them: a recording has its frames, and the
// driver's commands, of its own.
std::vector<std::string> SessionArgs(const AppOptions& options);
// Those words back; empty, with `error`, for any other words.
std::optional<AppOptions> ParseSessionArgs(const std::vector<std::string>& words, std::string& error);

}  // namespace app
