#pragma once
// Command-line options of the harrowmere executable.
#include <optional>
#include <string>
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
};

struct ParseResult {
    std::optional<AppOptions> options;  // empty on a bad command line
    std::string error;                  // why, when empty
    bool help = false;
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace app
