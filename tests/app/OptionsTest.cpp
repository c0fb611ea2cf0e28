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

TEST(Options, BadCommandLinesAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},          {"--frames"},         {"--frames", "x"},      {"--frames", "-1"},
        {"--frames", "1e3"},  {"--data-dir"},       {"--frame-time", "0"},  {"--seconds", "nan"},
        {"--width", "5"},     {"--frames", "1", "--seconds", "1"},
        // A frame time that is 0 once a float, and a run too long to count its frames.
        {"--frame-time", "1e-300"}, {"--seconds", "1e300"},
        // A headless run draws nothing, so it has no picture to write.
        {"--headless", "--screenshot", "shot.png"}, {"--screenshot", "shot.png", "--headless"},
    };
    for (const auto& args : bad) {
        const auto r = ParseOptions(args);
        EXPECT_FALSE(r.options) << args.front();
        EXPECT_FALSE(r.error.empty());
    }
}
