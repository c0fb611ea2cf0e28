/*
 * Turns command-line words into an AppOptions, driven by one table of options. ParseOptions has
 * ReadWords look each word up and store its value, then has CheckTogether judge the combination;
 * errors travel as strings, with "" for success. Usage prints the same table. SessionArgs writes a
 * few of the options back as words, and ParseSessionArgs reads them through the same ReadWords,
 * accepting only what SessionArgs would have written.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "content/Range.h"

namespace app {

namespace {

// Also caps the run count of --levels, and is small enough for the int fields these options land
// in.
constexpr long long kMaxLevel = 1000000;

// The whole string must be a number: "12x" stops at the x, so p is not end and it fails, though
// out already holds 12. Empty text, a leading space, a leading '+' and overflow fail too. Use out
// only when this returns true.
bool ParseInt(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// from_chars also reads "inf" and "nan" as numbers, so isfinite has to turn them away; exponents
// such as "1e3" are fine.
bool ParseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// As an upper bound it lets every finite value through InRange, and RangeText tests for it to
// leave the upper end unsaid.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Each word of the command line once: what it takes, where it lands, the
// values it accepts and its line of help. The parser, the usage text and the
// README's table all follow this list.
const Option kOptions[] = {
    {"--headless", "", Option::Kind::Flag, &AppOptions::headless, "", {},
     "run the same scenes without a window, with null backends"},
    {"--data-dir", "DIR", Option::Kind::Text, &AppOptions::dataDir, "a folder", {},
     "the persistent data folder (saves, logs)"},
    {"--frames", "N", Option::Kind::Whole, &AppOptions::frames, "a whole number", {.lo = 0, .hi = kUnbounded},
     "run N frames, then exit"},
    {"--seconds", "S", Option::Kind::Number, &AppOptions::seconds, "a number", {.lo = 0, .hi = kUnbounded},
     "run S seconds of game time, then exit"},
    {"--frame-time", "DT", Option::Kind::Number, &AppOptions::frameTime, "a number", {.lo = 0, .hi = 1, .openLow = true},
     "the fixed frame time of headless runs in seconds (default 1/60)"},
    {"--scene", "NAME", Option::Kind::Text, &AppOptions::scene, "a name", {}, "start in the named scene"},
    {"--screenshot", "FILE", Option::Kind::Text, &AppOptions::screenshot, "a file", {},
     "desktop only: render the frames, write the last one as PNG, exit"},
    {"--stats", "", Option::Kind::Flag, &AppOptions::stats, "", {}, "print frame-time statistics as JSON at exit"},
    {"--exit-after-first-frame", "", Option::Kind::Flag, &AppOptions::exitAfterFirstFrame, "", {},
     "print the cold start to the first interactive frame as JSON, exit"},
    {"--width", "W", Option::Kind::Whole, &AppOptions::width, "a size in pixels", {.lo = 16, .hi = 16384, .said = false},
     "window width (default 540, portrait)"},
    {"--height", "H", Option::Kind::Whole, &AppOptions::height, "a size in pixels", {.lo = 16, .hi = 16384, .said = false},
     "window height (default 960)"},
    {"--dump-level", "L", Option::Kind::Whole, &AppOptions::dumpLevel, "a level index", {.lo = 0, .hi = kMaxLevel},
     "with --headless alone: print level L as generated, as JSON, and exit"},
    {"--autoplay", "", Option::Kind::Flag, &AppOptions::autoplay, "", {},
     "the bot plays through the screens, one JSON line per run"},
    {"--levels", "N", Option::Kind::Whole, &AppOptions::levels, "a whole number", {.lo = 1, .hi = kMaxLevel},
     "with --autoplay: N runs in a row (default 1)"},
    {"--start-level", "L", Option::Kind::Whole, &AppOptions::startLevel, "a level index", {.lo = 0, .hi = kMaxLevel},
     "with --autoplay: set the saved level index to L first"},
    {"--range-zombies", "N", Option::Kind::Whole, &AppOptions::rangeZombies, "a whole number",
     {.lo = 0, .hi = Harrowmere::Content::Range::kMaxZombies}, "with --scene Range: N arena zombies"},
    {"--range-boss", "", Option::Kind::Flag, &AppOptions::rangeBoss, "", {}, "with --scene Range: a boss joins them"},
    {"--record", "FILE", Option::Kind::Text, &AppOptions::record, "a file", {},
     "keep the session (input, clock, saves at the start) in FILE, at its end"},
    {"--replay", "FILE", Option::Kind::Text, &AppOptions::replay, "a file", {},
     "play a recorded session back headless, with --data-dir alone"},
    {"--status-file", "FILE", Option::Kind::Text, &AppOptions::statusFile, "a file", {},
     "keep the game's state in FILE as JSON, for tools"},
    {"--trace-saves", "FILE", Option::Kind::Text, &AppOptions::traceSaves, "a file", {},
     "a line in FILE for every save that reached the disk"},
    {"--help", "", Option::Kind::Help, {}, "", {}, "print the options and exit", "-h"},
};

// Without the test for an empty alias, an empty word on the command line would match the first
// option that has no alias. The pointer returned is into the static table, so it stays valid.
const Option* Find(const std::string& word) {
    for (const Option& option : kOptions)
        if (word == option.name || (!option.alias.empty() && word == option.alias)) return &option;
    return nullptr;
}

// The shortest plain writing of a bound: "1000000", never "1e+06".
std::string Plain(double x) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed);
    return std::string(text, ec == std::errc() ? end : text);
}

// How an error names the values a number takes: " from 1 to 1000000".
std::string RangeText(const Option& option) {
    const Option::Range& r = option.range;
    // Options of other kinds carry a default Range whose said is true; without the kind test their
    // errors would end in " from 0 to 0". The window sizes set said to false, so their error names
    // no limits.
    if ((option.kind != Option::Kind::Whole && option.kind != Option::Kind::Number) || !r.said) return "";
    if (r.hi == kUnbounded) return " >= " + Plain(r.lo);
    // For --frame-time this gives " in (0, 1]".
    if (r.openLow) return " in (" + Plain(r.lo) + ", " + Plain(r.hi) + "]";
    return " from " + Plain(r.lo) + " to " + Plain(r.hi);
}

bool InRange(double x, const Option::Range& r) {
    // Only the lower end can be open; hi itself is accepted.
    const bool aboveLow = r.openLow ? x > r.lo : x >= r.lo;
    return aboveLow && x <= r.hi;
}

// The value after the option, checked and stored; false when it is missing
// or not one the option takes.
bool Store(const Option& option, const std::string* value, AppOptions& o) {
    // Null means the option was the last word on the line.
    if (!value) return false;
    switch (option.kind) {
    case Option::Kind::Text:
        // An empty string in these fields stands for "not given", so an empty value would be
        // silently ignored if it were let through.
        if (value->empty()) return false;
        o.*std::get<std::string AppOptions::*>(option.target) = *value;
        return true;
    case Option::Kind::Whole: {
        long long n = 0;
        if (!ParseInt(*value, n) || !InRange(static_cast<double>(n), option.range)) return false;
        // The variant tells which type of field the row points at. The cast to int checks nothing
        // itself, so a row with an int field needs an upper bound that fits an int; --frames has
        // no upper bound and lands in a long long. A row of this kind pointing at another type
        // would make std::get throw.
        if (auto* field = std::get_if<long long AppOptions::*>(&option.target)) o.**field = n;
        else o.*std::get<int AppOptions::*>(option.target) = static_cast<int>(n);
        return true;
    }
    case Option::Kind::Number: {
        double x = 0;
        // This first check is made on the double, before any narrowing.
        if (!ParseDouble(*value, x) || !InRange(x, option.range)) return false;
        if (auto* field = std::get_if<double AppOptions::*>(&option.target)) {
            o.**field = x;
            return true;
        }
        // Checked as the float the run uses: a tiny double rounds to 0.
        const float f = static_cast<float>(x);
        // With --frame-time 1e-50 the double is above 0 and passes the first check, but f is 0 and
        // the open lower end refuses it here. CheckTogether divides by this field, so a zero must
        // not get through.
        if (!InRange(f, option.range)) return false;
        o.*std::get<float AppOptions::*>(option.target) = f;
        return true;
    }
    // ReadWords deals with these two kinds before it would call Store, as they take no value.
    case Option::Kind::Flag:
    case Option::Kind::Help:
        break;
    }
    return false;
}

}  // namespace

std::span<const Option> Options() { return kOptions; }

std::string Usage() {
    std::string text = "usage: harrowmere [options]\n";
    for (const Option& option : kOptions) {
        std::string words = std::string(option.name);
        if (!option.value.empty()) words += " " + std::string(option.value);
        // Pads the help texts to a common column: "--data-dir DIR" is 14 characters and gets 8
        // spaces, 22 in all. Words of 20 characters or more get two spaces, so the longest ones
        // push their help to the right.
        text += "  " + words + std::string(words.size() < 20 ? 22 - words.size() : 2, ' ') + std::string(option.help) + "\n";
    }
    return text;
}

namespace {

// Each word and its value on its own; "" when every one is good. --help
// stops the reading at once.
std::string ReadWords(const std::vector<std::string>& args, AppOptions& o, bool& help) {
    // Values are stored as they are read, so an option given twice keeps the later value, and
    // after an error o holds whatever came before it.
    for (size_t i = 0; i < args.size(); ++i) {
        const Option* option = Find(args[i]);
        if (!option) return "unknown option '" + args[i] + "'";
        // Only words after --help go unread: an unknown word before it has already returned its
        // error, while one after it is never seen.
        if (option->kind == Option::Kind::Help) {
            help = true;
            return "";
        }
        if (option->kind == Option::Kind::Flag) {
            o.*std::get<bool AppOptions::*>(option->target) = true;
            continue;
        }
        // The next word is taken as the value whatever it looks like: "--scene --stats" asks for a
        // scene named "--stats" and leaves the stats flag unset. Advancing i here keeps the loop
        // from reading the value as an option.
        const std::string* value = i + 1 < args.size() ? &args[++i] : nullptr;
        if (!Store(*option, value, o))
            return std::string(option->name) + " needs " + std::string(option->needs) + RangeText(*option);
    }
    return "";
}

// The options that only make sense together; "" when they go together.
std::string CheckTogether(const AppOptions& o) {
    auto fail = [](std::string why) { return why; };
    // The numeric fields tested with >= 0 here start at -1, and their ranges begin at 0 or 1, so
    // >= 0 means the option was given. The first rule broken is the one reported.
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
    // Starts from the defaults, copies the three fields a replay may have, and compares the rest
    // through the defaulted operator==, so a field added to AppOptions is covered without a change
    // here. An option given with its default value, such as "--width 540", cannot be told from one
    // not given and passes.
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

// Ends in one of three ways: help set with options filled, error set with options empty, or
// options filled alone. Callers should look at help before acting on the options.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    AppOptions o;
    std::string error = ReadWords(args, o, result.help);
    // Help skips CheckTogether, so it is shown even when the words before it would not go
    // together, such as --frames with --seconds.
    if (result.help) {
        result.options = o;
        return result;
    }
    // Runs before headless is switched on for a replay below; otherwise --replay with --screenshot
    // would be refused for the missing window rather than for not standing alone.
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

// Writes the words in a fixed order and leaves out the options not given. ParseSessionArgs
// compares against this output exactly, so a change in order or spelling here makes it refuse word
// lists written earlier.
std::vector<std::string> SessionArgs(const AppOptions& o) {
    std::vector<std::string> words;
    if (!o.scene.empty()) words.insert(words.end(), {"--scene", o.scene});
    if (o.startLevel >= 0) words.insert(words.end(), {"--start-level", std::to_string(o.startLevel)});
    if (o.rangeZombies >= 0) words.insert(words.end(), {"--range-zombies", std::to_string(o.rangeZombies)});
    if (o.rangeBoss) words.push_back("--range-boss");
    return words;
}

// Does not call CheckTogether, which would refuse --start-level without --autoplay, a pair
// SessionArgs never writes in full. The rule about the Range scene is therefore repeated here.
std::optional<AppOptions> ParseSessionArgs(const std::vector<std::string>& words, std::string& error) {
    AppOptions o;
    bool help = false;
    error = ReadWords(words, o, help);
    // Writing the options back must give the same words. "--frames 5" reads well but is written
    // back as nothing, so it is refused; so are a different order, a repeated option, and
    // "--start-level 07", which comes back as "7".
    if (error.empty() && (help || SessionArgs(o) != words)) error = "options a session does not keep";
    if (error.empty() && (o.rangeZombies >= 0 || o.rangeBoss) && o.scene != Harrowmere::Content::kRangeScene)
        error = "--range-zombies and --range-boss go with --scene Range";
    // error was overwritten by ReadWords above, so it is empty on success whatever the caller
    // passed in.
    if (!error.empty()) return std::nullopt;
    return o;
}

}  // namespace app
