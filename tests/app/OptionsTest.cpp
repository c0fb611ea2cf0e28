#include <gtest/gtest.h>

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
    EXPECT_EQ(plain.options->rangeZombies, -1);  // the scene's own number
    EXPECT_FALSE(plain.options->rangeBoss);
}

TEST(Options, BadCommandLinesAreRefused) {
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
    };
    for (const auto& args : bad) {
        const auto r = ParseOptions(args);
        EXPECT_FALSE(r.options) << args.front();
        EXPECT_FALSE(r.error.empty());
    }
}
