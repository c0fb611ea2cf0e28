#pragma once
// What the picture tests share: running the game under Xvfb with Mesa's
// software renderer until it writes a PNG, and reading the picture back in
// screen points (y up from the bottom-left corner).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/core/Math.h"

namespace screenshot_test {

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;

    // (x, y) with y up from the bottom, like screen points.
    engine::Color At(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, w - 1);
        const int py = std::clamp(h - 1 - static_cast<int>(y), 0, h - 1);
        const unsigned char* p = &rgb[(static_cast<size_t>(py) * w + px) * 3];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    }
    // At least `margin` pixels inside every edge.
    bool Inside(const engine::Vector2& p, float margin = 2.0f) const {
        return p.x >= margin && p.y >= margin && p.x < w - margin && p.y < h - margin;
    }
    // The mean of a 5 x 5 block: a stray pixel of an edge does not decide.
    engine::Color Around(const engine::Vector2& p) const {
        float r = 0.0f, g = 0.0f, b = 0.0f;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const engine::Color c = At(p.x + dx, p.y + dy);
                r += c.r, g += c.g, b += c.b;
            }
        return {r / 25.0f, g / 25.0f, b / 25.0f, 1.0f};
    }

    // An empty picture when the file is missing or unreadable.
    static Picture Load(const std::string& png) {
        Picture picture;
        int n = 0;
        unsigned char* data = stbi_load(png.c_str(), &picture.w, &picture.h, &n, 3);
        if (!data) return {};
        picture.rgb.assign(data, data + static_cast<size_t>(picture.w) * picture.h * 3);
        stbi_image_free(data);
        return picture;
    }
};

inline bool Near(const engine::Color& a, const engine::Color& b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(const engine::Color& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
    return buf;
}

inline bool HasXvfbRun() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// Runs `exe` with `args` (already quoted for the shell) under its own X
// server; its output goes to `log`. The exit status as std::system gives it.
inline int RunUnderXvfb(const std::string& exe, const std::string& args, const std::filesystem::path& log) {
    // Mesa's drivers leak by design; the leak checker must not fail the run.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s '-screen 0 1024x1024x24' '" +
                            exe + "' " + args + " > '" + log.string() + "' 2>&1";
    return std::system(cmd.c_str());
}

}  // namespace screenshot_test
