#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "content/Range.h"

namespace app {

namespace {

constexpr long long kMaxLevel = 1000000;

bool ParseInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool ParseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
#if defined(__GLIBCXX__) || defined(__cpp_lib_to_chars)
    auto [p, ec] = std::from_chars(s.data(), end, out);
    const bool parsed = ec == std::errc() && p == end;
#else
    // A C++ library without from_chars for floating point (the web's): strtod
    // in the "C" locale, held to from_chars' grammar (no space, sign '+' or hex).
    char* p = nullptr;
    const bool plain = !s.empty() && s.find_first_of(" \t\n+xX") == std::string::npos;
    out = plain ? std::strtod(s.c_str(), &p) : 0.0;
    const bool parsed = plain && p == end;
#endif
    return parsed && std::isfinite(out);
}

}  // namespace

std::string Usage() {
    return "usage: harrowmere [options]\n"
           "  --headless            run without a window, with null backends\n"
           "  --data-dir DIR        persistent data folder (saves, logs)\n"
           "  --frames N            run N frames, then exit\n"
           "  --seconds S           run S seconds of game time, then exit\n"
           "  --frame-time DT       fixed frame time of headless runs in seconds (default 1/60)\n"
           "  --scene NAME          start in the named scene\n"
           "  --screenshot FILE     desktop: render N frames, write the last as PNG, exit\n"
           "  --stats               print frame-time statistics as JSON at exit\n"
           "  --exit-after-first-frame  print the cold start to the first interactive frame as JSON, exit\n"
           "  --width W --height H  window size (default 540 x 960)\n"
           "  --dump-level L        headless: print level L as generated, as JSON, and exit\n"
           "  --autoplay            the bot plays through the screens; one JSON line per run\n"
           "  --levels N            with --autoplay: N runs in a row (default 1)\n"
           "  --start-level L       with --autoplay: set the saved level index to L first\n"
           "  --range-zombies N     firing range: N arena zombies (0 to 500)\n"
           "  --range-boss          firing range: a boss joins them\n"
           "  --record FILE         keep the session (input, clock, saves at the start) in FILE, at its end\n"
           "  --replay FILE         play a recorded session back headless (with --data-dir: an empty folder)\n"
           "  --status-file FILE    keep the game's state (screens, controls, grid) as JSON in FILE, for tools\n"
           "  --trace-saves FILE    a line in FILE for every save that reached the disk\n"
           "  --help                this text\n";
}

namespace {

// Each word and its value on its own; "" when every one is good. --help
// stops the reading at once.
std::string ReadWords(const std::vector<std::string>& args, AppOptions& o, bool& help) {
    auto fail = [](std::string why) { return why; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--exit-after-first-frame") {
            o.exitAfterFirstFrame = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
            return "";
        } else if (a == "--record" || a == "--replay") {
            if (!value(v) || v.empty()) return fail(a + " needs a file");
            (a == "--record" ? o.record : o.replay) = v;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 0) return fail("--frames needs a whole number >= 0");
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v) || !ParseDouble(v, s) || s < 0) return fail("--seconds needs a number >= 0");
            o.seconds = s;
        } else if (a == "--frame-time") {
            double dt = 0;
            // Checked as the float the run uses: a tiny double rounds to 0.
            if (!value(v) || !ParseDouble(v, dt) || !(static_cast<float>(dt) > 0) || dt > 1)
                return fail("--frame-time needs a number in (0, 1]");
            o.frameTime = static_cast<float>(dt);
        } else if (a == "--scene") {
            if (!value(v) || v.empty()) return fail("--scene needs a name");
            o.scene = v;
        } else if (a == "--status-file") {
            if (!value(v) || v.empty()) return fail("--status-file needs a file");
            o.statusFile = v;
        } else if (a == "--trace-saves") {
            if (!value(v) || v.empty()) return fail("--trace-saves needs a file");
            o.traceSaves = v;
        } else if (a == "--screenshot") {
            if (!value(v) || v.empty()) return fail("--screenshot needs a file");
            o.screenshot = v;
        } else if (a == "--dump-level" || a == "--start-level") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 0 || n > kMaxLevel) return fail(a + " needs a level index from 0 to 1000000");
            (a == "--dump-level" ? o.dumpLevel : o.startLevel) = static_cast<int>(n);
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--levels") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 1 || n > kMaxLevel) return fail("--levels needs a whole number from 1 to 1000000");
            o.levels = static_cast<int>(n);
        } else if (a == "--range-boss") {
            o.rangeBoss = true;
        } else if (a == "--range-zombies") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 0 || n > Harrowmere::Content::Range::kMaxZombies)
                return fail("--range-zombies needs a whole number from 0 to 500");
            o.rangeZombies = static_cast<int>(n);
        } else if (a == "--width" || a == "--height") {
            long long n = 0;
            if (!value(v) || !ParseInt(v, n) || n < 16 || n > 16384) return fail(a + " needs a size in pixels");
            (a == "--width" ? o.width : o.height) = static_cast<int>(n);
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    return "";
}

// The options that only make sense together; "" when they go together.
std::string CheckTogether(const AppOptions& o) {
    auto fail = [](std::string why) { return why; };
    if (o.frames >= 0 && o.seconds >= 0) return fail("give --frames or --seconds, not both");
    if (o.dumpLevel >= 0 && (!o.headless || o.autoplay || !o.dataDir.empty()))
        return fail("--dump-level goes with --headless alone (it runs on a fresh temporary data folder)");
    if (o.autoplay && o.headless && (o.frames >= 0 || o.seconds >= 0))
        return fail("a headless --autoplay plays until its runs end: no --frames or --seconds");
    if (!o.autoplay && (o.levels >= 0 || o.startLevel >= 0)) return fail("--levels and --start-level go with --autoplay");
    if (o.headless && !o.screenshot.empty())
        return fail("--screenshot needs the window: a headless run draws nothing to write");
    if ((o.rangeZombies >= 0 || o.rangeBoss) && o.scene != Harrowmere::Content::kRangeScene)
        return fail("--range-zombies and --range-boss go with --scene Range");
    if (o.exitAfterFirstFrame && (o.frames >= 0 || o.seconds >= 0 || o.autoplay || !o.screenshot.empty() || o.dumpLevel >= 0))
        return fail("--exit-after-first-frame ends the run itself: no --frames, --seconds, --autoplay, --screenshot or --dump-level");
    // The run turns seconds into a frame count, which must fit its integer.
    if (o.seconds / o.frameTime >= 9.0e18) return fail("--seconds is too long for the frame time");
    if (!o.replay.empty()) {
        // Everything else a replay does comes from the recording.
        AppOptions alone;
        alone.headless = o.headless;
        alone.dataDir = o.dataDir;
        alone.replay = o.replay;
        if (!(o == alone)) return fail("--replay goes with --data-dir alone: the rest comes from the recording");
    }
    if (!o.record.empty() && (o.dumpLevel >= 0 || o.exitAfterFirstFrame))
        return fail("--record goes with a session: not with --dump-level or --exit-after-first-frame");
    return "";
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    AppOptions o;
    std::string error = ReadWords(args, o, result.help);
    if (result.help) {
        result.options = o;
        return result;
    }
    if (error.empty()) error = CheckTogether(o);
    if (!error.empty()) {
        result.error = std::move(error);
        return result;
    }
    // A replay runs headless, whether or not the command line says so.
    if (!o.replay.empty()) o.headless = true;
    result.options = o;
    return result;
}

std::vector<std::string> SessionArgs(const AppOptions& o) {
    std::vector<std::string> words;
    if (!o.scene.empty()) words.insert(words.end(), {"--scene", o.scene});
    if (o.startLevel >= 0) words.insert(words.end(), {"--start-level", std::to_string(o.startLevel)});
    if (o.rangeZombies >= 0) words.insert(words.end(), {"--range-zombies", std::to_string(o.rangeZombies)});
    if (o.rangeBoss) words.push_back("--range-boss");
    return words;
}

std::optional<AppOptions> ParseSessionArgs(const std::vector<std::string>& words, std::string& error) {
    AppOptions o;
    bool help = false;
    error = ReadWords(words, o, help);
    if (error.empty() && (help || SessionArgs(o) != words)) error = "options a session does not keep";
    if (error.empty() && (o.rangeZombies >= 0 || o.rangeBoss) && o.scene != Harrowmere::Content::kRangeScene)
        error = "--range-zombies and --range-boss go with --scene Range";
    if (!error.empty()) return std::nullopt;
    return o;
}

}  // namespace app
