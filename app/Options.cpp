#include "app/Options.h"

#include <charconv>
#include <cmath>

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
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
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
           "  --width W --height H  window size (default 540 x 960)\n"
           "  --dump-level L        headless: print level L as generated, as JSON, and exit\n"
           "  --autoplay            the bot plays runs through the joystick; one JSON line per run\n"
           "  --levels N            with --autoplay: N runs in a row (default 1)\n"
           "  --start-level L       with --autoplay: set the saved level index to L first\n"
           "  --range-zombies N     firing range: N arena zombies (0 to 500)\n"
           "  --range-boss          firing range: a boss joins them\n"
           "  --trace-saves FILE    a line in FILE for every save that reached the disk\n"
           "  --help                this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    AppOptions o;
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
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
        } else if (a == "--help" || a == "-h") {
            result.help = true;
            result.options = o;
            return result;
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
    // The run turns seconds into a frame count, which must fit its integer.
    if (o.seconds / o.frameTime >= 9.0e18) return fail("--seconds is too long for the frame time");
    result.options = o;
    return result;
}

}  // namespace app
