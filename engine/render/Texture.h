#pragma once
// A 2D image the renderer uploads on demand: RGBA8, or Alpha8 for white
// with a coverage (the font atlas, a quarter of the bytes on the CPU and in
// the driver). Pixels live on the CPU so that headless runs and tests can
// read what a texture holds; `version` changes on every edit so a backend
// knows when to upload again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture2D {
public:
    enum class Filter { Point, Bilinear };
    enum class Wrap { Repeat, Clamp };
    enum class Format { Rgba8, Alpha8 };

    Texture2D(int width, int height, std::string name = {}, Format format = Format::Rgba8);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Filter filter() const { return filter_; }
    Wrap wrap() const { return wrap_; }
    Format format() const { return format_; }
    void SetFilter(Filter f) { filter_ = f; ++version_; }
    void SetWrap(Wrap w) { wrap_ = w; ++version_; }

    // Row 0 is the bottom row (texture coordinates with v up); the format's
    // bytes per pixel. An Alpha8 pixel reads as white with that alpha, and
    // keeps only the alpha of what is written to it.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    Color GetPixel(int x, int y) const;  // clamped to the image
    void SetPixel(int x, int y, const Color& c);  // ignored outside the image
    // The whole image at once, rows from the bottom in the texture's format;
    // ignored unless it holds width * height * bytes per pixel.
    void SetPixels(std::vector<std::uint8_t> pixels);
    void Fill(const Color& c);
    std::uint64_t version() const { return version_; }

    // Shared read-only textures every renderer can fall back on.
    static std::shared_ptr<Texture2D> White();
    // A soft round spot (particles, drop shadows).
    static std::shared_ptr<Texture2D> SoftDisc();
    // A two-colour checker of `cells` x `cells` squares.
    static std::shared_ptr<Texture2D> Checker(int size, int cells, const Color& a, const Color& b);

private:
    std::string name_;
    int width_;
    int height_;
    Filter filter_ = Filter::Bilinear;
    Wrap wrap_ = Wrap::Repeat;
    Format format_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture2D>;

}  // namespace engine
