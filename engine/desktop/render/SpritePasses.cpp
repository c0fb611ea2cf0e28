// The sprite passes: quads in world space, batched by texture and blend.
// Shadow blobs lie flat on the ground; text meshes stand in their object's
// local XY plane; particles face the camera.
#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/desktop/render/RenderDevice.h"
#include "engine/desktop/render/RenderPasses.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

namespace engine::desktop {

namespace {

// Draws the frame's batches (without depth writes), then empties them.
void FlushSprites(RenderDevice& d, RenderFrame& f) {
    ShaderProgram& p = d.sprite;
    p.Use();
    glUniform1i(p.Loc("uTex"), 0);
    // Quads are drawn from both sides, so their winding does not matter and text can be seen from
    // behind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const SpriteBatch& b : f.batches) {
        // A batch can be made before anything is put in it, as when shadows are on but no blob is
        // active.
        if (b.vertices.empty()) continue;
        // Additive sprites add their colour, weighted by alpha, to what is there; the others cover
        // it in proportion to their alpha.
        if (b.additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(p.Loc("uAdditive"), b.additive ? 1 : 0);
        // Batches hold raw pointers of textures uploaded this frame.
        glBindTexture(GL_TEXTURE_2D, d.cache.Find(b.texture));
        d.Stream(b.vertices, true);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.vertices.size()));
        ++f.stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    // Emptied so that the text and particle pass does not draw the shadows again.
    f.batches.clear();
}

void AppendShadows(const World& world, RenderFrame& f) {
    SpriteBatch& b = f.Batch(Texture2D::SoftDisc().get(), false);
    for (BlobShadow* s : world.FindObjectsOfType<BlobShadow>()) {
        if (!s->isActiveAndEnabled()) continue;
        const Vector3 c = s->transform().position();
        // The larger horizontal scale sets the radius, so the blob stays round: radius 0.5 under
        // scale (2, 1, 3) gives 1.5. Vertical scale has no effect.
        const float r = s->radius * std::max(s->transform().lossyScale().x, s->transform().lossyScale().z);
        // The quad follows the object in x and z but takes its height from groundY, so it stays on
        // the ground when the object rises.
        const Vector3 q[4] = {{c.x - r, s->groundY, c.z - r}, {c.x + r, s->groundY, c.z - r},
                              {c.x + r, s->groundY, c.z + r}, {c.x - r, s->groundY, c.z + r}};
        PushQuad(b.vertices, q, {0, 0}, {1, 1}, {0.0f, 0.0f, 0.0f, s->opacity});
    }
}

// The text's box is anchored at the object: x from -alignX × width, top at the first line's ascent.
void AppendText(const TextMesh& t, const Font& font, SpriteBatch& b, RenderStats& stats) {
    const float alignX = t.alignment == TextMesh::Alignment::Left ? 0.0f : t.alignment == TextMesh::Alignment::Center ? 0.5f : 1.0f;
    const std::vector<GlyphQuad> glyphs = font.Layout(t.text(), alignX);
    const Vector2 size = font.Measure(t.text());
    const int a = static_cast<int>(t.anchor);
    const float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;  // 0 upper .. 1 lower
    const float boxLeft = -alignX * size.x;
    const float boxTop = font.ascent();
    // Moves the anchor point of the box to the origin. For left-aligned text of size 10 by 4 with
    // ascent 3 and anchor 4, ax and ay are 0.5 and the shift is (-5, -1). The box then runs from
    // -5 to 5 across and from 2 down to -2.
    const Vector2 shift{-(boxLeft + ax * size.x), -(boxTop - ay * size.y)};
    // Makes one line characterSize units high in the object's space: size 0.5 with a line height
    // of 50 gives 0.01 per font pixel.
    const float scale = t.characterSize / font.lineHeight();
    const Matrix4 m = t.transform().localToWorldMatrix();
    for (const GlyphQuad& g : glyphs) {
        const Vector2 lo = (g.min + shift) * scale, hi = (g.max + shift) * scale;
        const Vector3 q[4] = {Vector3(m * Vector4(lo.x, lo.y, 0, 1)), Vector3(m * Vector4(hi.x, lo.y, 0, 1)),
                              Vector3(m * Vector4(hi.x, hi.y, 0, 1)), Vector3(m * Vector4(lo.x, hi.y, 0, 1))};
        PushQuad(b.vertices, q, g.uvMin, g.uvMax, t.color);
        ++stats.glyphs;
    }
}

// Camera-facing quads, each turned by its particle's rotation, tinted by the renderer's colour.
void AppendParticles(const ParticleSystem& ps, const Material& mat, SpriteBatch& b, RenderFrame& f) {
    const Color tint = mat.color();
    const bool local = ps.simulationSpace == ParticleSystem::Space::Local;
    // Local particles follow the object through this matrix, which is applied only to their
    // centres. The quad's axes come from the camera, so the object's rotation does not tilt it.
    const Matrix4 m = local ? ps.transform().localToWorldMatrix() : Matrix4(1.0f);
    for (const Particle& p : ps.particles()) {
        const Vector3 c = local ? Vector3(m * Vector4(p.position, 1.0f)) : p.position;
        const float h = ps.CurrentSize(p) * 0.5f;
        const float rad = glm::radians(p.rotation);
        // Turns the camera's right and up axes together, which keeps the quad facing the camera.
        // At 90 degrees rx becomes up and ry becomes minus right, a quarter turn anticlockwise on
        // screen. Both are half the particle's size long.
        const Vector3 rx = (f.cameraRight * std::cos(rad) + f.cameraUp * std::sin(rad)) * h;
        const Vector3 ry = (f.cameraUp * std::cos(rad) - f.cameraRight * std::sin(rad)) * h;
        const Color pc = ps.CurrentColor(p);
        const Color col{pc.r * tint.r, pc.g * tint.g, pc.b * tint.b, pc.a * tint.a};
        const Vector3 q[4] = {c - rx - ry, c + rx - ry, c + rx + ry, c - rx + ry};
        PushQuad(b.vertices, q, {0, 0}, {1, 1}, col);
        ++f.stats.particles;
    }
}

// Supplies an alpha-blended material for a system that has no renderer. It is built on first use
// and kept, so the returned reference stays valid.
const Material& ParticleMaterial(const ParticleSystemRenderer* pr) {
    static const Material fallback = [] {
        Material m("Particle", Material::Shading::Particle);
        m.SetBlend(Material::Blend::Alpha);
        return m;
    }();
    return pr ? pr->drawnMaterial() : fallback;
}

}  // namespace

void DrawSprites(const World& world, RenderDevice& d, RenderFrame& f) {
    if (QualitySettings::shadows() != ShadowQuality::Disable) AppendShadows(world, f);
    // FlushSprites only looks textures up with Find, so the disc has to be in the cache before the
    // flush.
    d.cache.Texture(Texture2D::SoftDisc());
    FlushSprites(d, f);
}

void DrawTextAndParticles(const World& world, RenderDevice& d, RenderFrame& f) {
    // Without a default font the text is skipped, but particles are still drawn.
    if (const std::shared_ptr<Font> font = Font::Default()) {
        d.cache.Texture(font->atlas());
        // This reference must not be used after the text loop, because the particle loop may add
        // batches and move it.
        SpriteBatch& b = f.Batch(font->atlas().get(), false);
        for (const TextMesh* t : world.FindObjectsOfType<TextMesh>())
            if (t->isActiveAndEnabled() && !t->text().empty()) AppendText(*t, *font, b, f.stats);
    }
    for (const ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
        if (!ps->gameObject().activeInHierarchy() || ps->particles().empty()) continue;
        const ParticleSystemRenderer* pr = ps->renderer();
        // A missing renderer does not hide the system, which then uses the fallback material; a
        // disabled or invisible one does.
        if (pr && (!pr->isActiveAndEnabled() || !pr->visible())) continue;
        const Material& mat = ParticleMaterial(pr);
        const TexturePtr tex = mat.mainTexture() ? mat.mainTexture() : Texture2D::SoftDisc();
        d.cache.Texture(tex);
        // Systems with the same texture and blend share a batch and so a draw call. Batches are
        // drawn in the order they were made, with no sorting by distance, so text comes before
        // particles unless they share its batch.
        AppendParticles(*ps, mat, f.Batch(tex.get(), mat.blend() == Material::Blend::Additive), f);
    }
    FlushSprites(d, f);
}

}  // namespace engine::desktop
