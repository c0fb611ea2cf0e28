/*
 * Keeps an image as a byte array on the CPU and builds a few stock textures from code. Reads and
 * writes turn a position into an index, y * width + x, times four for RGBA8, and convert between
 * bytes and 0..1 floats. Accepted writes raise the version counter that backends compare.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Rounds to the nearest byte instead of cutting off: 0.5 becomes 127.5 and then 128. The clamp
// comes first because a value above 1 would not fit a byte.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// A new texture is opaque white, as all bytes start at 255; White() relies on this. Sizes below 1
// become 1, so there is at least one pixel to read.
Texture2D::Texture2D(int width, int height, std::string name, Format format)
    : name_(std::move(name)), width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * (format == Format::Alpha8 ? 1 : 4), 255) {}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const size_t at = static_cast<size_t>(y) * width_ + x;
    if (format_ == Format::Alpha8) return {1.0f, 1.0f, 1.0f, pixels_[at] / 255.0f};
    const std::uint8_t* p = &pixels_[at * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixels(std::vector<std::uint8_t> pixels) {
    if (pixels.size() != pixels_.size()) return;
    pixels_ = std::move(pixels);
    ++version_;
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t at = static_cast<size_t>(y) * width_ + x;
    ++version_;
    if (format_ == Format::Alpha8) {
        pixels_[at] = ToByte(c.a);
        return;
    }
    std::uint8_t* p = &pixels_[at * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Texture2D::Fill(const Color& c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

std::shared_ptr<Texture2D> Texture2D::White() {
    static const auto tex = std::make_shared<Texture2D>(1, 1, "White");
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::SoftDisc() {
    static const auto tex = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<Texture2D>(kSize, kSize, "SoftDisc");
        t->SetWrap(Wrap::Clamp);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Samples at the pixel centre, mapped to -1..1: x = 0 gives -0.984 and x = 63
                // gives 0.984, so the disc is symmetric.
                const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // Smoothstep of the distance to the rim: a = 0.25 gives 0.156 and a = 0.5 gives
                // 0.5, which hides the edge.
                t->SetPixel(x, y, {1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)});
            }
        return t;
    }();
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::Checker(int size, int cells, const Color& a, const Color& b) {
    auto t = std::make_shared<Texture2D>(size, size, "Checker");
    // At least one pixel per square, since the loop below divides by it.
    const int cell = std::max(1, size / std::max(cells, 1));
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
    t->SetFilter(Filter::Point);
    return t;
}

}  // namespace engine
