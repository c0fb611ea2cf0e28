#include "engine/render/Font.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"

namespace engine {

namespace {
// The atlas starts at 1024² and doubles its width, then its height, until the
// glyphs fit texel for font pixel: a smaller bake would blur the large labels
// when scaled up. 4096 is the largest size every phone GPU and browser takes.
constexpr int kFirstAtlasSize = 1024;
constexpr int kLargestAtlasSize = 4096;
// The scripts of the game's languages: Latin-1 and Latin Extended-A (the
// Western, Polish and Turkish alphabets), Greek and Cyrillic.
struct CodeRange {
    int first, count;
};
constexpr CodeRange kRanges[] = {{32, 224}, {0x100, 0x80}, {0x370, 0x90}, {0x400, 0x60}};
constexpr int kRangeCount = static_cast<int>(std::size(kRanges));
constexpr int kLastCodePoint = 0x45F;
constexpr int kPadding = 1;

struct Bake {
    int width = 0, height = 0;
    std::vector<unsigned char> alpha;  // rows top down
};

// Packs and renders the ranges into a width × height atlas; false when they do not fit.
bool BakeInto(const stbtt_fontinfo& info, std::vector<stbtt_pack_range>& ranges, Bake& bake) {
    bake.alpha.assign(static_cast<size_t>(bake.width) * static_cast<size_t>(bake.height), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, bake.alpha.data(), bake.width, bake.height, 0, kPadding, nullptr)) return false;
    stbtt_PackSetOversampling(&pc, 1, 1);
    int glyphs = 0;
    for (const stbtt_pack_range& r : ranges) glyphs += r.num_chars;
    std::vector<stbrp_rect> rects(static_cast<size_t>(glyphs));
    const int n = stbtt_PackFontRangesGatherRects(&pc, &info, ranges.data(), kRangeCount, rects.data());
    stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
    const bool fits = std::all_of(rects.begin(), rects.begin() + n, [](const stbrp_rect& r) { return r.was_packed != 0; });
    const bool ok = fits && stbtt_PackFontRangesRenderIntoRects(&pc, &info, ranges.data(), kRangeCount, rects.data());
    stbtt_PackEnd(&pc);
    return ok;
}
}  // namespace

// Needs i < s.size(). At least one byte is consumed on every call, so loops over a text end even
// on malformed input. Example: C3 A9 gives 3 from the first byte, then (3 << 6) | 0x29 = 0xE9.
std::uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = 0;
    std::uint32_t cp = 0;
    if ((b & 0xE0) == 0xC0) extra = 1, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) extra = 2, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) extra = 3, cp = b & 0x07;
    else return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it as the start of a
        // character of its own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("Font " + path + ": cannot be read");
        return nullptr;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.size() < 64 || stbtt_GetNumberOfFonts(data.data()) < 1 ||
        !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        Log::Warning("Font " + path + ": not a TrueType font");
        return nullptr;
    }

    std::vector<std::vector<stbtt_packedchar>> packed(kRangeCount);
    std::vector<stbtt_pack_range> ranges(kRangeCount);
    for (int r = 0; r < kRangeCount; ++r) {
        packed[r].resize(static_cast<size_t>(kRanges[r].count));
        ranges[r] = {};
        ranges[r].font_size = pixelHeight;
        ranges[r].first_unicode_codepoint_in_range = kRanges[r].first;
        ranges[r].num_chars = kRanges[r].count;
        ranges[r].chardata_for_range = packed[r].data();
    }
    Bake bake{kFirstAtlasSize, kFirstAtlasSize, {}};
    while (!BakeInto(info, ranges, bake)) {
        if (bake.width == kLargestAtlasSize && bake.height == kLargestAtlasSize) {
            Log::Warning("Font " + path + ": its glyphs at " + std::to_string(static_cast<int>(pixelHeight)) +
                         " px do not fit a " + std::to_string(kLargestAtlasSize) + "² atlas");
            return nullptr;
        }
        if (bake.width == bake.height) bake.width *= 2;
        else bake.height *= 2;
    }

    auto font = std::shared_ptr<Font>(new Font());
    font->pixelHeight_ = pixelHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    font->ascent_ = ascent * scale;
    font->descent_ = descent * scale;
    font->lineHeight_ = (ascent - descent + gap) * scale;

    const float w = static_cast<float>(bake.width), h = static_cast<float>(bake.height);
    font->glyphs_.resize(kLastCodePoint + 1);
    for (int r = 0; r < kRangeCount; ++r) {
        for (int k = 0; k < kRanges[r].count; ++k) {
            const stbtt_packedchar& c = packed[r][static_cast<size_t>(k)];
            Glyph& g = font->glyphs_[static_cast<size_t>(kRanges[r].first + k)];
            // Code points the font lacks would draw its empty box; show '?' instead.
            g.present = stbtt_FindGlyphIndex(&info, kRanges[r].first + k) != 0;
            g.advance = c.xadvance;
            // stb measures y down from the baseline; ours runs up.
            g.offMin = {c.xoff, -c.yoff2};
            g.offMax = {c.xoff2, -c.yoff};
            // Atlas rows are flipped on upload (row 0 at the bottom), so v runs up.
            g.uvMin = {c.x0 / w, 1.0f - c.y1 / h};
            g.uvMax = {c.x1 / w, 1.0f - c.y0 / h};
        }
    }
    // White glyphs whose coverage is their alpha, rows flipped in place (row 0 at the bottom).
    const auto row = static_cast<std::ptrdiff_t>(bake.width);
    for (int y = 0; y < bake.height / 2; ++y) {
        const auto top = bake.alpha.begin() + y * row;
        std::swap_ranges(top, top + row, bake.alpha.begin() + (bake.height - 1 - y) * row);
    }
    auto atlas = std::make_shared<Texture2D>(bake.width, bake.height, "FontAtlas", Texture2D::Format::Alpha8);
    atlas->SetWrap(Texture2D::Wrap::Clamp);
    atlas->SetPixels(std::move(bake.alpha));
    font->atlas_ = std::move(atlas);
    return font;
}

namespace {
// The first caller's launch policy wins: PrepareDefault's on a thread, or
// Default's deferred, baked on the calling thread at its first get().
const std::shared_future<std::shared_ptr<Font>>& DefaultBake(std::launch policy) {
    static const std::shared_future<std::shared_ptr<Font>> bake =
        std::async(policy, [] { return Font::Load(Font::kDefaultPath); }).share();
    return bake;
}
}  // namespace

void Font::PrepareDefault() { DefaultBake(kBackgroundLaunch); }

// Waits if the thread is still baking. A failed load is kept as well: later calls return the same
// nullptr without another try.
std::shared_ptr<Font> Font::Default() { return DefaultBake(std::launch::deferred).get(); }

const Font::Glyph& Font::GlyphFor(std::uint32_t cp) const {
    if (cp < glyphs_.size() && glyphs_[cp].present) return glyphs_[cp];
    // '?' lies in the first baked range, so this index is valid once Load() has filled the table.
    return glyphs_['?'];
}

float Font::LineWidth(std::string_view line) const {
    float w = 0.0f;
    for (size_t i = 0; i < line.size();) w += GlyphFor(DecodeUtf8(line, i)).advance;
    return w;
}

Vector2 Font::Measure(std::string_view text) const {
    float widest = 0.0f;
    int lines = 1;
    size_t start = 0;
    // The end of the text counts as a line end, so empty text measures one line and "a\n" two.
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            widest = std::max(widest, LineWidth(text.substr(start, i - start)));
            if (i < text.size()) ++lines;
            start = i + 1;
        }
    return {widest, lines * lineHeight_};
}

std::string Font::Wrap(std::string_view text, float maxWidth) const {
    std::string out(text);
    size_t lineStart = 0;
    size_t lastSpace = std::string::npos;
    for (size_t i = 0; i <= out.size(); ++i) {
        // Widths are tested only at the end of a word. If each character is 1 wide and maxWidth is
        // 5, "aa bb cc" fits up to "aa bb", fails at the end, and the space at byte 5 becomes the
        // break.
        if (i < out.size() && out[i] != ' ' && out[i] != '\n') continue;
        // [lineStart, i) is the line so far, up to the end of a word.
        if (LineWidth(std::string_view(out).substr(lineStart, i - lineStart)) > maxWidth && lastSpace != std::string::npos) {
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;  // the new line holds one word, wide or not
        }
        if (i == out.size()) break;
        if (out[i] == '\n') {
            lineStart = i + 1;
            lastSpace = std::string::npos;
        } else {
            lastSpace = i;
        }
    }
    return out;
}

std::vector<GlyphQuad> Font::Layout(std::string_view text, float alignX) const {
    std::vector<GlyphQuad> out;
    if (glyphs_.empty()) return out;
    float baseline = 0.0f;
    size_t start = 0;
    for (size_t end = 0; end <= text.size(); ++end) {
        if (end < text.size() && text[end] != '\n') continue;
        const std::string_view line = text.substr(start, end - start);
        float pen = -LineWidth(line) * alignX;
        for (size_t i = 0; i < line.size();) {
            // Taken before DecodeUtf8() advances i, so it marks the character's first byte in the
            // whole text.
            const size_t at = start + i;
            const Glyph& g = GlyphFor(DecodeUtf8(line, i));
            // Glyphs without area, such as the space, move the pen but give no quad, so quads must
            // be matched to characters by byteIndex and not by position.
            if (g.offMax.x > g.offMin.x && g.offMax.y > g.offMin.y)
                out.push_back({{pen + g.offMin.x, baseline + g.offMin.y}, {pen + g.offMax.x, baseline + g.offMax.y}, g.uvMin, g.uvMax, at});
            pen += g.advance;
        }
        baseline -= lineHeight_;
        start = end + 1;
    }
    return out;
}

}  // namespace engine
