/*
 * Empties the frame's draw lists for reuse and gathers quads into batches by texture and blend,
 * each quad written out as plain triangle vertices.
 */
#include "engine/desktop/render/RenderFrame.h"

namespace engine::desktop {

void PushQuad(std::vector<QuadVertex>& out, const Vector3 p[4], const Vector2& uvMin, const Vector2& uvMax, const Color& c) {
    const QuadVertex v0{p[0].x, p[0].y, p[0].z, uvMin.x, uvMin.y, c.r, c.g, c.b, c.a};
    const QuadVertex v1{p[1].x, p[1].y, p[1].z, uvMax.x, uvMin.y, c.r, c.g, c.b, c.a};
    const QuadVertex v2{p[2].x, p[2].y, p[2].z, uvMax.x, uvMax.y, c.r, c.g, c.b, c.a};
    const QuadVertex v3{p[3].x, p[3].y, p[3].z, uvMin.x, uvMax.y, c.r, c.g, c.b, c.a};
    // Both triangles share the diagonal from p[0] to p[2], so four corners become six vertices.
    out.insert(out.end(), {v0, v1, v2, v0, v2, v3});
}

// The camera axes, `world`, `instanceAlignment` and the interface scratch lists keep their old
// values.
void RenderFrame::Begin(int windowW, int windowH, int sceneW, int sceneH) {
    windowWidth = windowW;
    windowHeight = windowH;
    sceneWidth = sceneW;
    sceneHeight = sceneH;
    hasCamera = false;
    camera = nullptr;
    background = Color(0.0f, 0.0f, 0.0f, 1.0f);
    view = {};
    opaque.clear();
    textured.clear();
    instances.clear();
    instanceDraws.clear();
    transparent.clear();
    batches.clear();
    stats = {};
    stats.sceneWidth = sceneW;
    stats.sceneHeight = sceneH;
}

SpriteBatch& RenderFrame::Batch(const Texture2D* texture, bool additive) {
    for (SpriteBatch& b : batches)
        if (b.texture == texture && b.additive == additive) return b;
    // Adding a batch may move the vector's elements, so a reference from an earlier call holds
    // only until then.
    batches.push_back({texture, additive, {}});
    return batches.back();
}

}  // namespace engine::desktop
