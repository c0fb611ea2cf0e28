#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"

using namespace engine;

TEST(TextMesh, TextIsTheOnlyStringProperty) {
    World world;
    TextMesh& t = world.CreateGameObject("HP").AddComponent<TextMesh>();
    EXPECT_TRUE(t.SetStringProperty("text", "42"));
    EXPECT_EQ(t.text(), "42");
    std::string out;
    EXPECT_TRUE(t.GetStringProperty("text", out));
    EXPECT_EQ(out, "42");
    EXPECT_FALSE(t.SetStringProperty("colour", "red"));
    EXPECT_EQ(t.text(), "42");
}

TEST(Font, MissingFileGivesNoFont) { EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr); }

TEST(Font, LayoutMeasuresAlignsAndSurvivesBadUtf8) {
    const std::shared_ptr<Font> font = Font::Default();
    if (!font) GTEST_SKIP() << "fonts-dejavu-core is not installed (" << Font::kDefaultPath << ")";
    const float one = font->LineWidth("1");
    EXPECT_GT(one, 0.0f);
    EXPECT_FLOAT_EQ(font->LineWidth("11"), 2.0f * one);
    EXPECT_FLOAT_EQ(font->Measure("11\n1").x, 2.0f * one);
    EXPECT_FLOAT_EQ(font->Measure("1\n1").y, 2.0f * font->lineHeight());

    // Centred: the glyphs straddle x = 0; the second line sits one line lower.
    const std::vector<GlyphQuad> g = font->Layout("88\n8", 0.5f);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_NEAR(g[0].min.x, -(g[1].max.x), 1.5f);
    EXPECT_NEAR(g[2].min.y, g[0].min.y - font->lineHeight(), 1e-3f);
    EXPECT_EQ(g[2].byteIndex, 3u);

    // Wrapping breaks at spaces only, keeps byte positions, keeps long words whole.
    const float word = font->LineWidth("word");
    const float space = font->LineWidth(" ");
    EXPECT_EQ(font->Wrap("word word word", word * 2 + space + 0.5f), "word word\nword");
    EXPECT_EQ(font->Wrap("word word", word * 0.5f), "word\nword");
    EXPECT_EQ(font->Wrap("a\nword word", word * 2), "a\nword\nword");
    EXPECT_EQ(font->Wrap("short", 1000.0f), "short");

    // Truncated and stray UTF-8 bytes become replacement glyphs, never a crash.
    EXPECT_FALSE(font->Layout("\xC3").empty());
    EXPECT_FALSE(font->Layout("a\xE2\x82").empty());
    EXPECT_FALSE(font->Layout("\xFF\xFE").empty());
    size_t i = 0;
    EXPECT_EQ(DecodeUtf8("\xC3\xA9", i), 0xE9u);  // é
}

TEST(Font, CoversTheScriptsOfTheGamesLanguages) {
    const std::shared_ptr<Font> font = Font::Default();
    if (!font) GTEST_SKIP() << "fonts-dejavu-core is not installed (" << Font::kDefaultPath << ")";
    const std::vector<GlyphQuad> fallback = font->Layout("?");
    ASSERT_EQ(fallback.size(), 1u);
    // One letter of each alphabet beyond Latin-1, then one the font does not bake.
    for (const char* letter : {"Ж", "ł", "ğ", "ı", "Ş", "Ω", "ß", "é"}) {
        const std::vector<GlyphQuad> g = font->Layout(letter);
        ASSERT_EQ(g.size(), 1u) << letter;
        EXPECT_NE(g[0].uvMin, fallback[0].uvMin) << letter << " shows as '?'";
    }
    EXPECT_EQ(font->Layout("\xE4\xB8\xAD")[0].uvMin, fallback[0].uvMin);  // a CJK ideograph
}
