/*
 * Checks the command line in both directions: argument lists parsed into options or an error text,
 * and options written back as the words a recorded session keeps, then parsed again. An accepted
 * line has options set, while a refused one has none and an error instead. Two tests walk the
 * table from app::Options() rather than a list of their own, so an option added there must also
 * appear in README.md and accept a value from its own range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "app/Options.h"

using app::ParseOptions;

TEST(Options, HeadlessRunOptions) {
    const auto r = ParseOptions({"--headless", "--data-dir", "/tmp/d", "--frames", "10", "--frame-time", "0.02"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->dataDir, "/tmp/d");
    EXPECT_EQ(r.options->frames, 10);
    EXPECT_FLOAT_EQ(r.options->frameTime, 0.02f);
}

TEST(Options, RangeOptionsReachTheRange) {
    const auto r = ParseOptions({"--scene", "Range", "--range-zombies", "60", "--range-boss"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->rangeZombies, 60);
    EXPECT_TRUE(r.options->rangeBoss);
    const auto plain = ParseOptions({"--scene", "Range"});
    ASSERT_TRUE(plain.options);
    // -1 stands for "not given", which keeps it apart from 0, a count the command line accepts.
    EXPECT_EQ(plain.options->rangeZombies, -1);  // the scene's own number
    EXPECT_FALSE(plain.options->rangeBoss);
}

TEST(Options, BadCommandLinesAreRefused) {
    // Some entries mark a limit or a form: 501 is one above the cap of 500, and 1e3 is a whole
    // number in a notation that a count does not take. The screenshot pair comes in both orders,
    // as the conflict must be found whichever option is read first.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--frames"},         {"--frames", "x"},      {"--frames", "-1"},
        {"--frames", "1e3"},  {"--data-dir"},       {"--frame-time", "0"},  {"--seconds", "nan"},
        {"--width", "5"},     {"--frames", "1", "--seconds", "1"},
        // A frame time that is 0 once a float, and a run too long to count its frames.
        {"--frame-time", "1e-300"}, {"--seconds", "1e300"},
        // A headless run draws nothing, so it has no picture to write.
        {"--headless", "--screenshot", "shot.png"}, {"--screenshot", "shot.png", "--headless"},
        // The range's options go with the range, within its zombie cap.
        {"--range-boss"}, {"--scene", "Showcase", "--range-zombies", "3"}, {"--scene", "Range", "--range-zombies", "501"},
        {"--scene", "Range", "--range-zombies", "-1"}, {"--scene", "Range", "--range-zombies"}, {"--trace-saves"},
        // A replay takes everything but its folder from the recording; a
        // recording needs a session; the cold start ends the run itself.
        {"--replay"}, {"--replay", "r.hmr", "--frames", "3"}, {"--replay", "r.hmr", "--record", "s.hmr"},
        {"--replay", "r.hmr", "--autoplay"}, {"--replay", "r.hmr", "--width", "100"},
        {"--record", "s.hmr", "--headless", "--dump-level", "3"}, {"--exit-after-first-frame", "--frames", "3"},
        {"--exit-after-first-frame", "--headless", "--autoplay"},
    };
    for (const auto& args : bad) {
        const auto r = ParseOptions(args);
        EXPECT_FALSE(r.options) << args.front();
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(Options, AReplayRunsHeadlessInTheFolderGiven) {
    const auto r = ParseOptions({"--replay", "r.hmr", "--data-dir", "/tmp/d"});
    ASSERT_TRUE(r.options) << r.error;
    // The line has no --headless, so the replay option must have switched it on.
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->replay, "r.hmr");
    EXPECT_EQ(r.options->dataDir, "/tmp/d");
}

TEST(Options, ASessionKeepsTheOptionsThatShapeItAndNoOthers) {
    const auto r = ParseOptions({"--headless", "--autoplay", "--levels", "3", "--start-level", "7", "--frame-time", "0.02",
                                 "--record", "s.hmr", "--data-dir", "/tmp/d"});
    ASSERT_TRUE(r.options) << r.error;
    // Of the seven options given, just the start level survives. The rest say how this run is
    // driven, timed or stored, so they must not reach the session's words. ParseSessionArgs then
    // has to accept the start level without --autoplay beside it.
    const std::vector<std::string> words = app::SessionArgs(*r.options);
    EXPECT_EQ(words, (std::vector<std::string>{"--start-level", "7"}));
    std::string error;
    const auto back = app::ParseSessionArgs(words, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->startLevel, 7);
    // Zero zombies is a real choice. If the round trip took 0 for "not given", the count would
    // come back as -1.
    const auto range = ParseOptions({"--scene", "Range", "--range-zombies", "0", "--range-boss"});
    ASSERT_TRUE(range.options);
    const auto rangeBack = app::ParseSessionArgs(app::SessionArgs(*range.options), error);
    ASSERT_TRUE(rangeBack) << error;
    EXPECT_EQ(rangeBack->scene, "Range");
    EXPECT_EQ(rangeBack->rangeZombies, 0);
    EXPECT_TRUE(rangeBack->rangeBoss);
    // Words a session never keeps, or in another order than it keeps them.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--frames", "3"}, {"--autoplay"}, {"--help"}, {"--range-boss"}, {"--start-level", "x"},
             {"--range-boss", "--scene", "Range"}}) {
        // The session parser is stricter than ParseOptions, which takes --range-boss ahead of
        // --scene Range. Here that same order is refused.
        EXPECT_FALSE(app::ParseSessionArgs(bad, error)) << bad.front();
        EXPECT_FALSE(error.empty());
    }
}

namespace {

// The README's options table: "--data-dir DIR" -> its meaning, backticks gone.
std::map<std::string, std::string> ReadmeOptions() {
    // Without the variable, README.md is looked for in the working directory. If it cannot be
    // opened, the loop never runs and the map stays empty, which the caller reports as a missing
    // table.
    const char* src = std::getenv("HARROWMERE_SOURCE_DIR");
    std::ifstream file(std::string(src ? src : ".") + "/README.md");
    std::map<std::string, std::string> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(file, line)) {
        // The header line switches reading on. After it, the first line that is neither an option
        // row nor the separator ends the table, so similar rows elsewhere in the README are not
        // picked up.
        if (line == "| option | meaning |") inTable = true;
        else if (inTable && line.rfind("| `-", 0) != 0 && line != "| --- | --- |") break;
        if (!inTable || line.rfind("| `-", 0) != 0) continue;
        // This must follow the row tests above, which look for the backtick, and precede the
        // offsets below, which count without it.
        std::erase(line, '`');
        const size_t split = line.find(" | ");
        // The key starts after the leading "| ", and the 5 taken off the length is the 3 of " | "
        // plus the 2 of the closing " |". For "--data-dir DIR" with a meaning of 5 characters,
        // split is 16 and the line is 26 long: the key is 14 characters from 2, the meaning 26 -
        // 16 - 5 = 5 from 19.
        rows[line.substr(2, split - 2)] = line.substr(split + 3, line.size() - split - 5);
    }
    return rows;
}

}  // namespace

TEST(Options, TheReadmeTableHoldsEveryOptionWithItsHelp) {
    std::map<std::string, std::string> readme = ReadmeOptions();
    ASSERT_FALSE(readme.empty()) << "no options table in README.md";
    for (const app::Option& option : app::Options()) {
        // Builds the key as the README's first column has it: the name, then a space and the
        // value's placeholder if the option takes one.
        std::string words(option.name);
        if (!option.value.empty()) words += " " + std::string(option.value);
        const auto row = readme.find(words);
        if (row == readme.end()) {
            ADD_FAILURE() << words << " is missing from README.md";
            continue;
        }
        // rfind from position 0 is a prefix test, so the README may go on after the help text but
        // must begin with it word for word.
        EXPECT_EQ(row->second.rfind(option.help, 0), 0u)
            << words << ": README.md says \"" << row->second << "\", the usage \"" << option.help << "\"";
        // Matched rows are removed, so whatever is left after the loop is a README row without an
        // option.
        readme.erase(row);
    }
    for (const auto& [words, meaning] : readme) ADD_FAILURE() << "README.md lists " << words << ", which no option is";
}

TEST(Options, ARefusedValueIsNamedWithWhatTheOptionNeeds) {
    // A missing value and one out of range share the same wording, so the message always states
    // what is needed. The texts are compared whole, and a changed message or limit has to be
    // changed here too.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames", "-1"}, "--frames needs a whole number >= 0"},
        {{"--seconds", "-1"}, "--seconds needs a number >= 0"},
        {{"--frame-time", "1e-300"}, "--frame-time needs a number in (0, 1]"},
        {{"--dump-level", "1000001"}, "--dump-level needs a level index from 0 to 1000000"},
        {{"--start-level"}, "--start-level needs a level index from 0 to 1000000"},
        {{"--levels", "0"}, "--levels needs a whole number from 1 to 1000000"},
        {{"--range-zombies", "501"}, "--range-zombies needs a whole number from 0 to 500"},
        {{"--height", "16385"}, "--height needs a size in pixels"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--record", ""}, "--record needs a file"},
        {{"--scene"}, "--scene needs a name"},
        {{"--bogus"}, "unknown option '--bogus'"},
    };
    for (const auto& [args, error] : cases) EXPECT_EQ(ParseOptions(args).error, error);
}

TEST(Options, EveryOptionTakesAValueInItsRange) {
    using Kind = app::Option::Kind;
    for (const app::Option& option : app::Options()) {
        const std::string name(option.name);
        std::vector<std::string> args{name};
        if (option.kind == Kind::Text) args.push_back("x");
        // Tries the upper end of the range, or the lower end when there is no upper one, since
        // infinity cannot be converted to an integer. A range from 0 to 500 is tried at 500.
        const double bound = std::isinf(option.range.hi) ? option.range.lo : option.range.hi;
        // The cast keeps to_string from writing decimals: 500 instead of 500.000000. Options of
        // the remaining kinds get no value.
        if (option.kind == Kind::Whole || option.kind == Kind::Number) args.push_back(std::to_string(static_cast<long long>(bound)));
        // The company some options need.
        if (name == "--range-zombies" || name == "--range-boss") args.insert(args.end(), {"--scene", "Range"});
        if (name == "--levels" || name == "--start-level") args.push_back("--autoplay");
        if (name == "--dump-level") args.push_back("--headless");
        // The company stands after the option that needs it, so this passes only if such needs are
        // judged once the whole line is read. A new option that depends on another needs its own
        // line above.
        const auto r = ParseOptions(args);
        EXPECT_TRUE(r.options) << name << ": " << r.error;
    }
}
