// Rich-text colour tags and the "text" string property of labels.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Checks how ParseRichText turns a string with colour tags and a base colour into coloured runs,
// and that a Text label builds its runs from its own text and colour in the same way. A tag counts
// when it is well formed and has its partner; otherwise its characters stay in the visible text.
const Color kWhite{1, 1, 1, 1};
// The colour written as FFA800 in the cases: A8 is 168 of 255.
const Color kOrange{1.0f, 168.0f / 255.0f, 0.0f, 1.0f};

// Runs hold visible text only, so an empty span or an empty string gives no run. A rejected tag
// does not split the text around it: "a<b>c" stays one run.
TEST(RichText, ColourTagsSplitTextIntoRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", kWhite}}},
        {"YOUR INCOME - <color=#FFA800>50</color> COINS",
         {{"YOUR INCOME - ", kWhite}, {"50", kOrange}, {" COINS", kWhite}}},
        {"<color=#ffa800>lower</color>", {{"lower", kOrange}}},
        {"<color=#FF000080>half</color>", {{"half", {1, 0, 0, 128.0f / 255.0f}}}},
        // Nested spans return to the outer colour.
        {"<color=#FF0000>a<color=#00FF00>b</color>c</color>",
         {{"a", {1, 0, 0, 1}}, {"b", {0, 1, 0, 1}}, {"c", {1, 0, 0, 1}}}},
        // Tags without a partner, or malformed, are shown as typed.
        {"<color=#FF0000>open", {{"<color=#FF0000>open", kWhite}}},
        {"close</color>", {{"close</color>", kWhite}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kWhite}}},
        {"<color=#FF00>x</color>", {{"<color=#FF00>x</color>", kWhite}}},
        {"<color=#FF0000", {{"<color=#FF0000", kWhite}}},
        {"a<b>c", {{"a<b>c", kWhite}}},
        {"<color=#FF0000 is long>x</color>", {{"<color=#FF0000 is long>x</color>", kWhite}}},
        {"<color=<color=#00FF00>x</color>", {{"<color=", kWhite}, {"x", {0, 1, 0, 1}}}},
        {"<color=#FF0000></color>", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text, kWhite), c.runs) << c.text;
}

TEST(RichText, SpanAlphaFollowsTheLabel) {
    const auto runs = ParseRichText("x<color=#FFA800>y</color>", Color(0.2f, 0.2f, 0.2f, 0.5f));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, Color(0.2f, 0.2f, 0.2f, 0.5f));
    // Six digits carry no alpha, so the span takes the label's 0.5; in the cases above, eight
    // digits bring their own.
    EXPECT_EQ(runs[1].color, Color(kOrange.r, kOrange.g, kOrange.b, 0.5f));
}

TEST(TextLabel, TextPropertyByNameAndRunsInDrawColour) {
    World world;
    GameObject& go = world.CreateGameObject("Label");
    Text& text = go.AddComponent<Text>();
    // The calls go through the base class, as from code that knows a property just by its name.
    Component& asComponent = text;
    EXPECT_TRUE(asComponent.SetStringProperty("text", "<color=#FFA800>7</color>xFRAGS"));
    // An unknown name is refused by the return value.
    EXPECT_FALSE(asComponent.SetStringProperty("title", "ignored"));
    std::string out;
    EXPECT_TRUE(asComponent.GetStringProperty("text", out));
    // The property gives back the source string with its tags, not the visible text.
    EXPECT_EQ(out, "<color=#FFA800>7</color>xFRAGS");
    EXPECT_FALSE(asComponent.GetStringProperty("font", out));

    text.SetColor({0, 0, 1, 1});
    // The label's colour fills the text outside the tags, while the span keeps its own.
    EXPECT_EQ(text.Runs(), (std::vector<TextRun>{{"7", kOrange}, {"xFRAGS", {0, 0, 1, 1}}}));
    text.SetSupportRichText(false);
    EXPECT_EQ(text.Runs(), (std::vector<TextRun>{{"<color=#FFA800>7</color>xFRAGS", {0, 0, 1, 1}}}));
}

}  // namespace
