#pragma once
// A TrueType font baked into a glyph atlas (stb_truetype), with line layout.
// The atlas is an alpha-only texture; quads come out in font pixels with y
// up from the baseline of the first line, so callers scale them freely.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct GlyphQuad {
    Vector2 min, max;      // position, font pixels, y up
    Vector2 uvMin, uvMax;  // atlas coordinates (v up)
    size_t byteIndex = 0;  // where in the text the glyph came from
};

class Font {
public:
    // Bakes the font file at `pixelHeight` into the smallest power-of-two
    // atlas its glyphs fit, texel for font pixel, up to 4096 × 4096; nullptr,
    // with a warning in the log, when the file is missing, is not a font or
    // does not fit.
    static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight = 48.0f);
    // DejaVu Sans from fonts-dejavu-core, loaded once; nullptr without it.
    static std::shared_ptr<Font> Default();
    // Starts baking the default font on a thread of its own (some 20 ms),
    // so that the first frame with text need not wait for it; Default()
    // then takes the result. Without this call Default() bakes it itself.
    static void PrepareDefault();
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative, below the baseline
    float lineHeight() const { return lineHeight_; }
    const TexturePtr& atlas() const { return atlas_; }

    // Lays out UTF-8 text (Latin-1, Latin Extended-A, Greek and Cyrillic;
    // other code points show as '?'),
    // '\n' starting a new line. Lines are aligned by `alignX`: 0 left,
    // 0.5 centre, 1 right, relative to x = 0.
    std::vector<GlyphQuad> Layout(std::string_view text, float alignX = 0.0f) const;
    // Width of the widest line and the total height, font pixels.
    Vector2 Measure(std::string_view text) const;
    float LineWidth(std::string_view line) const;
    // Word wrap: turns the spaces where lines must break into '\n', so the
    // text keeps its length and byte positions. A word wider than maxWidth
    // stays whole on its own line.
    std::string Wrap(std::string_view text, float maxWidth) const;

private:
    struct Glyph {
        Vector2 offMin, offMax;  // from the pen position, y up
        Vector2 uvMin, uvMax;
        float advance = 0.0f;
        bool present = false;
    };
    const Glyph& GlyphFor(std::uint32_t codepoint) const;

    float pixelHeight_ = 0.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineHeight_ = 0.0f;
    std::vector<Glyph> glyphs_;  // by code point, up to the last baked one
    TexturePtr atlas_;
};

// Decodes one UTF-8 code point at `i` and advances it; malformed bytes give U+FFFD.
std::uint32_t DecodeUtf8(std::string_view s, size_t& i);

}  // namespace engine
