#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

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

TEST(Font, AFileThatIsNoFontGivesNoneAndSaysWhy) {
    const LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(log.Contains("Font /nonexistent/font.ttf: cannot be read"));
    const std::string junk = testing::TempDir() + "junk.ttf";
    std::ofstream(junk) << std::string(200, 'x');
    EXPECT_EQ(Font::Load(junk), nullptr);
    EXPECT_TRUE(log.Contains("Font " + junk + ": not a TrueType font"));
}

// The interface's face at the interface's height (72 px, far more glyph than
// a 1024² atlas holds): every code point of the four scripts that the file
// has gets a place of its own, baked texel for font pixel so that the largest
// labels stay sharp when scaled up.
TEST(Font, TheBoldFaceAtTheInterfaceHeightBakesEveryGlyphOfTheScripts) {
    const char* const path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::ifstream in(path, std::ios::binary);
    if (!in) GTEST_SKIP() << "fonts-dejavu-core is not installed (" << path << ")";
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    ASSERT_TRUE(stbtt_InitFont(&info, data.data(), 0));

    const std::shared_ptr<Font> font = Font::Load(path, 72.0f);
    ASSERT_TRUE(font);
    const Texture2D& atlas = *font->atlas();
    const auto utf8 = [](int cp) {
        std::string s;
        if (cp < 0x80) s += static_cast<char>(cp);
        else s += static_cast<char>(0xC0 | (cp >> 6)), s += static_cast<char>(0x80 | (cp & 0x3F));
        return s;
    };
    std::set<std::pair<float, float>> places;
    int inked = 0;
    for (const auto& [first, count] : {std::pair{32, 224}, {0x100, 0x80}, {0x370, 0x90}, {0x400, 0x60}}) {
        for (int cp = first; cp < first + count; ++cp) {
            const int glyph = stbtt_FindGlyphIndex(&info, cp);
            if (glyph == 0 || stbtt_IsGlyphEmpty(&info, glyph)) continue;
            const std::vector<GlyphQuad> g = font->Layout(utf8(cp));
            ASSERT_EQ(g.size(), 1u) << "U+" << std::hex << cp;
            EXPECT_TRUE(places.insert({g[0].uvMin.x, g[0].uvMin.y}).second) << "U+" << std::hex << cp << " shares a place";
            EXPECT_GE(g[0].uvMin.x, 0.0f);
            EXPECT_GE(g[0].uvMin.y, 0.0f);
            EXPECT_LE(g[0].uvMax.x, 1.0f);
            EXPECT_LE(g[0].uvMax.y, 1.0f);
            EXPECT_NEAR((g[0].uvMax.x - g[0].uvMin.x) * atlas.width(), g[0].max.x - g[0].min.x, 0.01f);
            EXPECT_NEAR((g[0].uvMax.y - g[0].uvMin.y) * atlas.height(), g[0].max.y - g[0].min.y, 0.01f);
            ++inked;
        }
    }
    EXPECT_GT(inked, 500);
}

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

TEST(Texture2D, Alpha8ReadsAsWhiteWithItsAlpha) {
    Texture2D t(2, 1, "A", Texture2D::Format::Alpha8);
    EXPECT_EQ(t.pixels().size(), 2u);
    t.SetPixel(1, 0, {0.2f, 0.4f, 0.6f, 0.5f});
    const Color c = t.GetPixel(1, 0);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.b, 1.0f);
    EXPECT_NEAR(c.a, 0.5f, 1.0f / 255);
    t.SetPixels(std::vector<std::uint8_t>(8, 0));  // an RGBA-sized image is refused
    EXPECT_NEAR(t.GetPixel(1, 0).a, 0.5f, 1.0f / 255);
    t.SetPixels({0, 255});
    EXPECT_EQ(t.GetPixel(1, 0).a, 1.0f);
}

// The atlas is uploaded with v up: under a glyph's rectangle there is ink,
// and the rows are not mirrored (the top of 'T' is its widest row).
TEST(Font, AtlasHoldsEachGlyphAsCoverage) {
    const std::shared_ptr<Font> font = Font::Default();
    if (!font) GTEST_SKIP() << "fonts-dejavu-core is not installed (" << Font::kDefaultPath << ")";
    const Texture2D& atlas = *font->atlas();
    ASSERT_EQ(atlas.format(), Texture2D::Format::Alpha8);
    const GlyphQuad g = font->Layout("T").at(0);
    const int x0 = static_cast<int>(g.uvMin.x * atlas.width()), x1 = static_cast<int>(g.uvMax.x * atlas.width());
    const int y0 = static_cast<int>(g.uvMin.y * atlas.height()), y1 = static_cast<int>(g.uvMax.y * atlas.height());
    const auto inked = [&](int y) {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += atlas.GetPixel(x, y).a > 0.5f;
        return n;
    };
    EXPECT_GT(inked(y1 - 2), 3 * inked(y0 + 2));
    EXPECT_GT(inked(y0 + 2), 0);
}
