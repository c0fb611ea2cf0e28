// The interface pass: every root canvas's draw list at window resolution,
// one draw per item; masks write and test the stencil buffer as each item's
// material says.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/desktop/render/RenderDevice.h"
#include "engine/desktop/render/RenderPasses.h"
#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldCanvasProjection.h"

namespace engine::desktop {

namespace {

// Maps the material's comparison number to GL's. `ApplyMaskState` turns the test off for 0 and
// never asks for it here; numbers outside 1 to 7 always pass.
GLenum StencilFunc(int comp) {
    switch (comp) {
    case 1: return GL_NEVER;
    case 2: return GL_LESS;
    case 3: return GL_EQUAL;
    case 4: return GL_LEQUAL;
    case 5: return GL_GREATER;
    case 6: return GL_NOTEQUAL;
    case 7: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Zero and unknown numbers leave the stencil value alone. The increment and decrement chosen here
// stop at the ends of the range instead of wrapping round.
GLenum StencilOp(int op) {
    switch (op) {
    case 1: return GL_ZERO;
    case 2: return GL_REPLACE;
    case 3: return GL_INCR;
    case 4: return GL_DECR;
    case 5: return GL_INVERT;
    default: return GL_KEEP;
    }
}

// The item's glyphs, wrapped to its rect and aligned in it; runs keep their colours, a shadow takes its own.
TexturePtr TextVertices(const ui::DrawItem& item, const ui::Text& text, float canvasScale, RenderFrame& f) {
    // With neither the named font nor the default one, no vertices are added and `DrawItem` skips
    // the item.
    std::shared_ptr<Font> font = Resources::Load<Font>(text.font());
    if (!font) font = Font::Default();
    if (!font) return nullptr;
    std::string all;
    std::vector<std::pair<size_t, Color>> colourAt;  // run start byte, colour
    for (const ui::TextRun& r : text.Runs()) {
        colourAt.emplace_back(all.size(), r.color);
        all += r.text;
    }
    const ui::Rect rect = item.graphic->rectTransform() ? item.graphic->rectTransform()->ScreenRect() : ui::Rect{};
    const int a = static_cast<int>(text.alignment());
    // The alignment number counts along rows of three from the top left: 5 gives 5 % 3 = 2, so ax
    // = 1 (right), and 5 / 3 = 1, so ay = 0.5 (middle).
    const float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;
    // Font pixels to screen pixels: size 24 on a canvas scaled 1.5, with a font built at 48, gives
    // 0.75.
    const float scale = text.fontSize() * canvasScale / font->pixelHeight();
    // Wrapping works in font pixels, so the rect's width is divided by the scale. A rect without
    // width leaves the text unwrapped.
    if (rect.width > 0.0f) all = font->Wrap(all, rect.width / scale);
    const Vector2 size = font->Measure(all) * scale;
    const float originX = rect.x + ax * rect.width;
    // Y grows upwards. With the rect at y 100, 60 high, text 20 high and ay 0.5, the top is 160 -
    // 20 = 140, which centres the text on 130.
    const float top = rect.y + rect.height - ay * (rect.height - size.y);
    const float baseline = top - font->ascent() * scale;
    const bool shadow = item.kind == ui::DrawItem::Kind::Shadow;
    for (const GlyphQuad& g : font->Layout(all, ax)) {
        Color c = shadow ? item.color : text.drawColor();
        // Run starts ascend, so the last one not past the glyph wins: with starts 0, 3 and 8, byte
        // 5 takes the colour of the run at 3.
        if (!shadow)
            for (const auto& [start, col] : colourAt)
                if (g.byteIndex >= start) c = col;
        const Vector2 lo{originX + g.min.x * scale + item.offset.x, baseline + g.min.y * scale + item.offset.y};
        const Vector2 hi{originX + g.max.x * scale + item.offset.x, baseline + g.max.y * scale + item.offset.y};
        const Vector3 q[4] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
        PushQuad(f.uiVertices, q, g.uvMin, g.uvMax, c);
        ++f.stats.glyphs;
    }
    return font->atlas();
}

// Images, fills and raw images as the graphic builds its mesh; a shadow takes its own colour.
TexturePtr GraphicVertices(const ui::DrawItem& item, RenderFrame& f) {
    TexturePtr tex;
    // An item without a picture keeps a null texture, which the cache turns into white, so the
    // vertex colours show unchanged.
    if (const auto* img = dynamic_cast<const ui::Image*>(item.graphic); img && !img->sprite().empty())
        tex = Resources::Load<Texture2D>(img->sprite());
    if (const auto* raw = dynamic_cast<const ui::RawImage*>(item.graphic); raw && !raw->texture().empty())
        tex = Resources::Load<Texture2D>(raw->texture());
    f.uiScratch.clear();
    // The vertices are drawn as plain triangles, so each three in a row must form one.
    item.graphic->PopulateMesh(f.uiScratch);
    const bool shadow = item.kind == ui::DrawItem::Kind::Shadow;
    for (const ui::UIVertex& v : f.uiScratch) {
        const Color c = shadow ? item.color : v.color;
        f.uiVertices.push_back({v.position.x + item.offset.x, v.position.y + item.offset.y, 0.0f, v.uv.x, v.uv.y, c.r, c.g, c.b, c.a});
    }
    return tex;
}

// Sets the item's state in full, because the state of the item drawn before it is still in force.
void ApplyMaskState(const ui::Material& m, RenderDevice& d) {
    const int comp = m.GetInt(ui::Material::kStencilComp, 0);
    // A mask's shape is its graphic's opaque part, not its whole rect: a
    // rounded picture cuts a rounded hole.
    const bool writesStencil = comp != 0 && m.GetInt(ui::Material::kStencilOp, 0) != 0;
    glUniform1f(d.ui.Loc("uAlphaClip"), writesStencil ? 0.5f : -1.0f);
    if (comp == 0) {
        glDisable(GL_STENCIL_TEST);
    } else {
        glEnable(GL_STENCIL_TEST);
        // GL puts the reference on the left: GL_LESS passes where the masked reference is less
        // than the masked stored value.
        glStencilFunc(StencilFunc(comp), m.GetInt(ui::Material::kStencil, 0), static_cast<GLuint>(m.GetInt(ui::Material::kStencilReadMask, 255)));
        glStencilOp(GL_KEEP, GL_KEEP, StencilOp(m.GetInt(ui::Material::kStencilOp, 0)));
        glStencilMask(static_cast<GLuint>(m.GetInt(ui::Material::kStencilWriteMask, 255)));
    }
    // All or nothing: any value but 0 opens all four channels, while 0 lets a mask write the
    // stencil without being seen.
    const bool colour = m.GetInt(ui::Material::kColorMask, 15) != 0;
    glColorMask(colour, colour, colour, colour);
}

// The canvases in draw order: world-space canvases (when a camera can
// project them) under the overlays.
std::vector<ui::Canvas*> InterfaceCanvases(const World& world, const Camera* cam) {
    std::vector<ui::Canvas*> out;
    if (cam) out = ui::Canvas::WorldSpaceCanvases(world);
    for (ui::Canvas* c : ui::Canvas::RootCanvases(world)) out.push_back(c);
    return out;
}

// A world-space canvas's vertices, built in its plane, to screen pixels;
// false when one lies behind the camera (the item is not drawn).
bool ProjectToScreen(const ui::WorldCanvasProjection& projection, std::vector<QuadVertex>& verts) {
    // Works in place, so after a false result the list is part canvas units, part pixels, and must
    // not be drawn.
    for (QuadVertex& v : verts) {
        Vector2 p;
        if (!projection.ToScreen({v.x, v.y}, p)) return false;
        v.x = p.x;
        v.y = p.y;
        v.z = 0.0f;
    }
    return true;
}

// Builds the vertices before touching GL state, so an item with nothing to draw, or one that
// cannot be projected, returns early and leaves stencil and colour masks as they were.
void DrawItem(const ui::DrawItem& item, float canvasScale, const ui::WorldCanvasProjection* projection, RenderDevice& d,
              RenderFrame& f) {
    f.uiVertices.clear();
    const auto* text = dynamic_cast<const ui::Text*>(item.graphic);
    const TexturePtr tex = text ? TextVertices(item, *text, canvasScale, f) : GraphicVertices(item, f);
    if (f.uiVertices.empty()) return;
    if (projection && !ProjectToScreen(*projection, f.uiVertices)) return;
    ApplyMaskState(item.material, d);
    glBindTexture(GL_TEXTURE_2D, d.cache.Texture(tex));
    d.Stream(f.uiVertices, false);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.uiVertices.size()));
    f.stats.uiVertices += static_cast<int>(f.uiVertices.size());
    ++f.stats.drawCalls;
}

}  // namespace

// Shared with `Composite`, which passes false for `blend`. Depth testing is off, so what is drawn
// later lies on top.
void UseWindowProgram(RenderDevice& d, const RenderFrame& f, bool blend) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (blend) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that a solid target stays solid: alpha 0.5 over 1 gives 0.5
        // + 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    d.ui.Use();
    glUniform2f(d.ui.Loc("uScreen"), static_cast<float>(f.windowWidth), static_cast<float>(f.windowHeight));
    glUniform1i(d.ui.Loc("uTex"), 0);
}

// Draws into whatever framebuffer, viewport and texture unit are set, and counts on the stencil
// cleared by `Composite`, so it belongs after that call.
void DrawInterface(const World& world, RenderDevice& d, RenderFrame& f) {
    UseWindowProgram(d, f, true);
    for (ui::Canvas* canvas : InterfaceCanvases(world, f.camera)) {
        // The layout is updated before the scale, the projection and the draw list are read from
        // the canvas.
        canvas->UpdateLayout();
        const float canvasScale = canvas->scaleFactor();
        std::optional<ui::WorldCanvasProjection> projection;
        if (canvas->renderMode() == ui::Canvas::RenderMode::WorldSpace) projection.emplace(*canvas, *f.camera);
        for (const ui::DrawItem& item : canvas->BuildDrawList())
            if (item.graphic) DrawItem(item, canvasScale, projection ? &*projection : nullptr, d, f);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // A stencil clear obeys this mask, and `Composite` does not set it, so a narrower mask left by
    // the last item would keep next frame's clear from some bits.
    glStencilMask(0xFF);
    glDisable(GL_STENCIL_TEST);
    glBindVertexArray(0);
}

}  // namespace engine::desktop
