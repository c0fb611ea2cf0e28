/*
 * Draws the interface pictures from shape formulas and stores them as textures. Register passes
 * each icon function to Keep, which lets Paint sample it unless the name is already taken. The
 * icon functions combine the shape tests into an Ink for one point of the unit square. Panel takes
 * a shorter way: it works in pixels, reads its soft edge straight from RoundBoxDistance and builds
 * the resource name from the panel's measurements.
 */
#include "content/UiArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace Harrowmere::Content::UiArt {

using engine::Color;
using engine::Texture2D;
using engine::Vector2;

namespace {

constexpr int kIcon = 128;   // pixels of an icon's side
constexpr int kSamples = 3;  // per axis: 9 samples a pixel

// What covers a point: white of `shade` brightness, or nothing (alpha 0).
struct Ink {
    // The default is an uncovered point, so a picture returns {} for "nothing here".
    float alpha = 0.0f;
    float shade = 1.0f;
};
// A picture in the unit square [-1, 1]², y up.
using Picture = std::function<Ink(Vector2)>;

// Supersampled so every edge is soft; the shades average over covered samples.
std::shared_ptr<Texture2D> Paint(const std::string& name, int w, int h, const Picture& picture) {
    auto tex = std::make_shared<Texture2D>(w, h, name);
    tex->SetWrap(Texture2D::Wrap::Clamp);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float alpha = 0.0f, shade = 0.0f;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // The samples lie at 1/6, 1/2 and 5/6 of the pixel on each axis, evenly spread
                    // about its centre.
                    const Vector2 px(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples);
                    // Maps pixels to [-1, 1]: on a 128 pixel icon 64 becomes 0. Row 0 maps to the
                    // bottom, since y grows upward in the pictures.
                    const Vector2 p(px.x / w * 2.0f - 1.0f, px.y / h * 2.0f - 1.0f);
                    const Ink ink = picture(p);
                    alpha += ink.alpha;
                    // Weighting by alpha keeps empty samples from darkening the edge. With 6 of 9
                    // samples covered at shade 0.72, the pixel gets shade 4.32 / 6 = 0.72 and
                    // alpha 0.67.
                    shade += ink.alpha * ink.shade;
                }
            }
            const float n = kSamples * kSamples;
            // An empty pixel has no shade to average; white avoids the division by zero and leaves
            // no dark colour for texture filtering to blend in.
            const float s = alpha > 0.0f ? shade / alpha : 1.0f;
            tex->SetPixel(x, y, {s, s, s, alpha / n});
        }
    }
    return tex;
}

void Keep(const std::string& name, int w, int h, const Picture& picture) {
    // The name alone decides: a texture already stored under it stays, whatever its size or
    // content.
    if (engine::Resources::Load<Texture2D>(name)) return;
    engine::Resources::Register<Texture2D>(name, Paint(name, w, h, picture));
}

// --- shapes, true inside ------------------------------------------------------------

float RoundBoxDistance(Vector2 p, Vector2 centre, Vector2 half, float r) {
    // Signed distance to the outline, negative inside. The box is shrunk by r, measured, and grown
    // again by r, which rounds the corners; r must not exceed the smaller half side. With half
    // (0.3, 0.56) and r 0.12, the point (0.5, 0) gives q = (0.32, -0.44) and 0.32 - 0.12 = 0.2,
    // and the centre gives -0.18 - 0.12 = -0.3.
    const Vector2 q = glm::abs(p - centre) - (half - Vector2(r));
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
bool RoundBox(Vector2 p, Vector2 centre, Vector2 half, float r) { return RoundBoxDistance(p, centre, half, r) <= 0.0f; }
bool Disc(Vector2 p, Vector2 centre, float r) { return glm::distance(p, centre) <= r; }
bool Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    const Vector2 ab = b - a;
    // The nearest point of the line, held between the ends by the clamp, which makes both ends
    // round. The points a and b must differ, or this divides by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + ab * t) <= halfWidth;
}
bool Polyline(Vector2 p, std::initializer_list<Vector2> points, float halfWidth) {
    // Each pair of neighbours forms a segment, whose round ends also fill the joints; a single
    // point draws nothing.
    const Vector2* prev = nullptr;
    for (const Vector2& q : points) {
        if (prev && Segment(p, *prev, q, halfWidth)) return true;
        prev = &q;
    }
    return false;
}
// A ring's arc about `centre`, within `degrees` of the +x axis either way.
bool Arc(Vector2 p, Vector2 centre, float r, float halfWidth, float degrees) {
    // The angle is taken from the +x axis with its sign dropped, so the arc always opens to the
    // right, symmetric above and below.
    const Vector2 d = p - centre;
    return std::abs(glm::length(d) - r) <= halfWidth && std::abs(std::atan2(d.y, d.x)) <= degrees * 3.14159265f / 180.0f;
}

Ink White(bool in) { return {in ? 1.0f : 0.0f, 1.0f}; }

// --- the pictures ----------------------------------------------------------------------

Ink Speaker(Vector2 p) {
    // Reaches 0.02 into the cone, so no gap shows between them.
    const bool box = p.x >= -0.62f && p.x <= -0.3f && std::abs(p.y) <= 0.24f;
    // The cone widens from the box to the mouth.
    const bool cone = p.x >= -0.32f && p.x <= 0.08f && std::abs(p.y) <= 0.24f + (p.x + 0.32f) * 1.1f;
    // Both rings are centred on the cone's mouth at x = 0.08; the outer one ends at 0.08 + 0.6 +
    // 0.07 = 0.75, inside the picture.
    const bool waves = Arc(p, {0.08f, 0.0f}, 0.34f, 0.07f, 48.0f) || Arc(p, {0.08f, 0.0f}, 0.6f, 0.07f, 48.0f);
    return White(box || cone || waves);
}

Ink Vibrate(Vector2 p) {
    const float d = RoundBoxDistance(p, {0.0f, 0.0f}, {0.3f, 0.56f}, 0.12f);
    // The phone is a band 0.09 thick just inside the outline, plus a dot near its lower end.
    const bool phone = d <= 0.0f && (d >= -0.09f || (p.y < -0.34f && Disc(p, {0.0f, -0.42f}, 0.05f)));
    bool buzz = false;
    for (const float side : {-1.0f, 1.0f})
        buzz = buzz || Polyline(p, {{side * 0.5f, 0.36f}, {side * 0.7f, 0.18f}, {side * 0.5f, 0.0f}, {side * 0.7f, -0.18f},
                                    {side * 0.5f, -0.36f}},
                                0.055f);
    return White(phone || buzz);
}

Ink Slash(Vector2 p) { return White(Segment(p, {-0.72f, -0.72f}, {0.72f, 0.72f}, 0.11f)); }

Ink Pause(Vector2 p) {
    return White(RoundBox(p, {-0.25f, 0.0f}, {0.13f, 0.5f}, 0.05f) || RoundBox(p, {0.25f, 0.0f}, {0.13f, 0.5f}, 0.05f));
}

Ink Menu(Vector2 p) {
    bool bar = false;
    // The corner radius equals half the bar's height, so the ends are half circles.
    for (const float y : {-0.38f, 0.0f, 0.38f}) bar = bar || RoundBox(p, {0.0f, y}, {0.55f, 0.09f}, 0.09f);
    return White(bar);
}

// A pointing hand: palm, index finger up, folded fingers and thumb.
float HandDistance(Vector2 p) {
    // The smallest distance to any part is the distance to their union. It is returned as a
    // number, not as inside or outside, because Hand needs it to draw the outline.
    float d = RoundBoxDistance(p, {0.05f, -0.38f}, {0.34f, 0.34f}, 0.16f);
    d = std::min(d, RoundBoxDistance(p, {-0.14f, 0.22f}, {0.12f, 0.5f}, 0.12f));
    for (const float x : {0.1f, 0.3f}) d = std::min(d, RoundBoxDistance(p, {x, -0.06f}, {0.11f, 0.16f}, 0.1f));
    const Vector2 a(-0.25f, -0.42f), b(-0.5f, -0.12f);
    const Vector2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return std::min(d, glm::distance(p, a + ab * t) - 0.1f);
}

Ink Hand(Vector2 p) {
    const float d = HandDistance(p);
    // The outline lies outside the shape, so the drawn hand is 0.06 larger all round.
    if (d > 0.06f) return {};
    return {1.0f, d > 0.0f ? 0.15f : 1.0f};  // a dark outline reads on any ground
}

Ink Chevrons(Vector2 p) {
    return White(Polyline(p, {{-0.55f, 0.05f}, {0.0f, 0.55f}, {0.55f, 0.05f}}, 0.12f) ||
                 Polyline(p, {{-0.55f, -0.45f}, {0.0f, 0.05f}, {0.55f, -0.45f}}, 0.12f));
}

Ink Check(Vector2 p) { return White(Polyline(p, {{-0.6f, 0.0f}, {-0.2f, -0.42f}, {0.62f, 0.5f}}, 0.13f)); }

Ink Coin(Vector2 p) {
    const float r = glm::length(p);
    if (r > 0.96f) return {};
    return {1.0f, r > 0.74f ? 0.72f : 1.0f};
}

Ink Frame(Vector2 p) {
    // The box stops at 0.97, which leaves about two pixels of a 128 pixel icon free for the soft
    // edge.
    const float d = RoundBoxDistance(p, {0.0f, 0.0f}, {0.97f, 0.97f}, 0.3f);
    return White(d <= 0.0f && d >= -0.09f);
}

}  // namespace

void Register() {
    Keep(kDisc, kIcon, kIcon, [](Vector2 p) { return White(glm::length(p) <= 0.97f); });
    Keep(kCoin, kIcon, kIcon, Coin);
    Keep(kSpeaker, kIcon, kIcon, Speaker);
    Keep(kVibrate, kIcon, kIcon, Vibrate);
    Keep(kSlash, kIcon, kIcon, Slash);
    Keep(kPause, kIcon, kIcon, Pause);
    Keep(kMenu, kIcon, kIcon, Menu);
    Keep(kHand, kIcon, kIcon, Hand);
    Keep(kHandDown, kIcon, kIcon, [](Vector2 p) { return Hand({p.x, -p.y}); });
    Keep(kChevrons, kIcon, kIcon, Chevrons);
    Keep(kCheck, kIcon, kIcon, Check);
    Keep(kFrame, kIcon, kIcon, Frame);
}

std::string Panel(Vector2 size, float radius, bool shaded) {
    // At least 4 pixels a side, so a tiny or zero size still gives a valid texture.
    const int w = std::max(4, static_cast<int>(size.x * 0.5f));
    const int h = std::max(4, static_cast<int>(size.y * 0.5f));
    const float r = radius * 0.5f;
    // A shaded panel of 320 x 250 with radius 30 is "Ui/Panel_160x125_15s". The numbers are cut to
    // whole pixels, and sizes that end in the same name share one picture.
    const std::string name = "Ui/Panel_" + std::to_string(w) + "x" + std::to_string(h) + "_" +
                             std::to_string(static_cast<int>(r)) + (shaded ? "s" : "");
    if (engine::Resources::Load<Texture2D>(name)) return name;
    // One sample a pixel: the distance gives the edge's coverage directly.
    auto tex = std::make_shared<Texture2D>(w, h, name);
    tex->SetWrap(Texture2D::Wrap::Clamp);
    // Serves as centre and as half size, because p is measured from the panel's corner.
    const Vector2 half(w * 0.5f, h * 0.5f);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Vector2 p(x + 0.5f, y + 0.5f);
            // Distances are in pixels here: 0 on the outline gives alpha 0.5, half a pixel inside
            // gives 1 and half a pixel outside gives 0. Pixels along a straight side have their
            // centres half a pixel inside and stay solid, so the softness shows at the corners.
            const float alpha = std::clamp(0.5f - RoundBoxDistance(p, half, half, r), 0.0f, 1.0f);
            // The lowest sixth a shade darker: the button's edge.
            const float s = shaded && p.y < h / 6.0f ? 0.78f : 1.0f;
            tex->SetPixel(x, y, {s, s, s, alpha});
        }
    }
    engine::Resources::Register<Texture2D>(name, tex);
    return name;
}

}  // namespace Harrowmere::Content::UiArt
