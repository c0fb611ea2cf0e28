/*
 * Checks the colour Gradient::Evaluate returns for a time, with colour and alpha keys kept in two
 * independent lists. ThreeKeys builds the same keys in blending or fixed mode, and ExpectColor
 * compares the result channel by channel within a small tolerance. The remaining cases cover empty
 * lists, key times outside 0 to 1 and two keys at one time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Gradient.h"

using namespace engine;

namespace {

// The label names the failing case, since a table loop reports the same line for every row.
void ExpectColor(const Color& got, const Color& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

// Red at 0.2, green at 0.6, blue at 1; alpha 0 at 0 rising to 1 at 0.5.
Gradient ThreeKeys(Gradient::Mode mode) {
    // The alpha keys are listed backwards too, so both lists need sorting by time before a lookup
    // can work.
    return Gradient({{Color(0, 0, 1), 1.0f}, {Color(1, 0, 0), 0.2f}, {Color(0, 1, 0), 0.6f}},  // out of order on purpose
                    {{1.0f, 0.5f}, {0.0f, 0.0f}}, mode);
}

}  // namespace

TEST(Gradient, BlendsBetweenNeighbouringKeysAndHoldsTheEnds) {
    const Gradient g = ThreeKeys(Gradient::Mode::Blend);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Colour and alpha find their neighbours separately. At 0.4 the colour is half way from 0.2 to
    // 0.6, while alpha is 0.4 / 0.5 = 0.8. NaN needs its own row because each ordered comparison
    // with it is false, so an ordinary clamp can let it through.
    const struct {
        float t;
        Color want;
        const char* what;
    } cases[] = {
        {0.0f, {1, 0, 0, 0}, "before the first colour key: its colour"},
        {0.2f, {1, 0, 0, 0.4f}, "on a key"},
        {0.4f, {0.5f, 0.5f, 0, 0.8f}, "half way between red and green"},
        {0.8f, {0, 0.5f, 0.5f, 1}, "half way between green and blue, past the last alpha key"},
        {1.0f, {0, 0, 1, 1}, "the end"},
        {-3.0f, {1, 0, 0, 0}, "below 0 clamps to 0"},
        {7.0f, {0, 0, 1, 1}, "above 1 clamps to 1"},
        {inf, {0, 0, 1, 1}, "infinity clamps to 1"},
        {nan, {1, 0, 0, 0}, "NaN samples the start"},
    };
    for (const auto& c : cases) ExpectColor(g.Evaluate(c.t), c.want, c.what);
}

TEST(Gradient, FixedModeHoldsEachKeyUntilTheNext) {
    const Gradient g = ThreeKeys(Gradient::Mode::Fixed);
    ExpectColor(g.Evaluate(0.1f), {1, 0, 0, 0}, "before the first key");
    // The latest key at or before the time counts: for colour that is red at 0.2, for alpha the 1
    // at 0.5.
    ExpectColor(g.Evaluate(0.59f), {1, 0, 0, 1}, "still red just before green's key; alpha stepped at 0.5");
    ExpectColor(g.Evaluate(0.6f), {0, 1, 0, 1}, "green from its key on");
    ExpectColor(g.Evaluate(1.0f), {0, 0, 1, 1}, "the last key at 1");
}

TEST(Gradient, MissingKeysGiveOpaqueWhiteAndKeyTimesAreClamped) {
    ExpectColor(Gradient().Evaluate(0.3f), {1, 1, 1, 1}, "no keys");
    // Each list falls back by itself: without colour keys the colour is white, while the single
    // alpha key still applies, even far from its time.
    const Gradient onlyAlpha({}, {{0.25f, 0.0f}});
    ExpectColor(onlyAlpha.Evaluate(0.9f), {1, 1, 1, 0.25f}, "one alpha key everywhere");
    // A key authored at 2 sits at 1, a key at -1 at 0.
    const Gradient clamped({{Color(0, 0, 0), 2.0f}, {Color(1, 1, 1), -1.0f}}, {});
    // The stored keys are already clamped and sorted, so the key authored second, at -1, comes
    // first.
    EXPECT_EQ(clamped.colorKeys().front().time, 0.0f);
    EXPECT_EQ(clamped.colorKeys().back().time, 1.0f);
    ExpectColor(clamped.Evaluate(0.75f), {0.25f, 0.25f, 0.25f, 1}, "white at 0 to black at 1");
    // Two keys at the same time: a hard edge, the later-listed key from there on.
    const Gradient edge({{Color(1, 0, 0), 0.5f}, {Color(0, 1, 0), 0.5f}}, {});
    ExpectColor(edge.Evaluate(0.49f), {1, 0, 0, 1}, "before the edge");
    // The span between the two keys is zero, so there is nothing to blend over and a division by
    // it must not happen.
    ExpectColor(edge.Evaluate(0.5f), {0, 1, 0, 1}, "at the edge");
    ExpectColor(Gradient::TwoColor(Color(0, 0, 0), Color(1, 0.5f, 0)).Evaluate(0.5f), {0.5f, 0.25f, 0, 1}, "two colours");
}
