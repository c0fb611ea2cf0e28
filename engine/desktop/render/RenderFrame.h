#pragma once
// What one frame of the GL renderer draws, gathered by the collect pass and
// read by every pass after it: the viewport (window and scaled scene buffer),
// the camera, the world's light and fog, and the mesh renderers sorted into
// draw lists. It lives across frames so its lists keep their capacity;
// `Begin` empties it for the next frame.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Camera;
}
#include "engine/desktop/GlRenderer.h"
#include "engine/desktop/render/ViewVolume.h"
#include "engine/ui/Graphic.h"

namespace engine {
class MeshRenderer;
class Mesh;
class Texture2D;
}  // namespace engine

namespace engine::desktop {

// One vertex of the sprite and interface batches.
struct QuadVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

// Quads of one texture and blend, drawn in one call.
struct SpriteBatch {
    const Texture2D* texture = nullptr;
    bool additive = false;
    std::vector<QuadVertex> vertices;
};

// p: bottom-left, bottom-right, top-right, top-left; two triangles.
void PushQuad(std::vector<QuadVertex>& out, const Vector3 p[4], const Vector2& uvMin, const Vector2& uvMax, const Color& c);

// A mesh renderer to draw with its own draw call.
struct MeshDraw {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    Matrix4 model;
    float distance;  // along the camera's forward
};

// Untextured opaque meshes go up to this many to a draw: the mesh repeated
// in one vertex buffer, each copy reading its own entry of the instance
// block (shaders/Instanced.vert.glsl declares the same count). A software
// rasteriser pays as much for each instance of an instanced draw as for a
// draw of its own; for one draw of many copies it pays once.
inline constexpr int kInstancesPerDraw = 64;

// One instance of an untextured opaque mesh, as the instance block holds it (std140).
struct InstanceData {
    float model[16];
    float color[4];
    float emission[4];  // w: 1 lit, 0 unlit
    float normal[12];   // three columns, each padded to four floats
};
static_assert(sizeof(InstanceData) == 144);

// Up to kInstancesPerDraw consecutive instances of one mesh: one draw,
// reading the instance block from `first` on.
struct InstanceDraw {
    const MeshRenderer* renderer;  // the first of the draw: its mesh is uploaded
    const Mesh* mesh;
    size_t first;
    size_t count;
};

// The world uniform block as shaders/Prologue.glsl declares it (std140):
// camera, light and fog, written once a frame for every world shader.
struct WorldBlock {
    Matrix4 viewProj{1.0f};
    Vector3 cameraPosition{0.0f};
    float pad0 = 0.0f;
    Vector3 toLight{0.0f, 1.0f, 0.0f};
    float pad1 = 0.0f;
    Vector3 lightColor{0.0f};  // colour × intensity
    float pad2 = 0.0f;
    Vector3 ambient{0.0f};
    float pad3 = 0.0f;
    Vector4 fogColor{0.0f};  // a = 1 when fog is on
    Vector2 fogRange{0.0f};  // start, end distance
    float pad4[2] = {};
};
static_assert(offsetof(WorldBlock, cameraPosition) == 64 && offsetof(WorldBlock, toLight) == 80 &&
              offsetof(WorldBlock, lightColor) == 96 && offsetof(WorldBlock, ambient) == 112 &&
              offsetof(WorldBlock, fogColor) == 128 && offsetof(WorldBlock, fogRange) == 144 && sizeof(WorldBlock) == 160);

struct RenderFrame {
    // Viewport: the window, and the scene buffer scaled by the dynamic
    // resolution factors.
    int windowWidth = 1, windowHeight = 1;
    int sceneWidth = 1, sceneHeight = 1;

    // Camera; without one the scene buffer is only cleared. The block holds
    // its position and view-projection besides the light and fog.
    bool hasCamera = false;
    const Camera* camera = nullptr;  // the main camera, for world-space canvases
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    Vector3 cameraForward{0.0f}, cameraRight{0.0f}, cameraUp{0.0f};
    WorldBlock world;
    ViewVolume view;  // what the camera can show

    // Mesh renderers as the collect pass sorted them.
    std::vector<MeshDraw> opaque;          // by mesh, then near to far
    std::vector<MeshDraw> textured;        // the textured opaque ones, one draw each
    // The untextured opaque ones, laid out as the instance block: each draw's
    // first at `instanceAlignment`, where a bound range may start, and room
    // after the last draw's first for a whole block.
    std::vector<InstanceData> instances;
    std::vector<InstanceDraw> instanceDraws;  // `instances` cut by mesh and block
    int instanceAlignment = 1;                // in instances; the device's, set before the collect pass
    std::vector<MeshDraw> transparent;     // far to near

    // Scratch the sprite and interface passes refill.
    std::vector<SpriteBatch> batches;
    std::vector<QuadVertex> uiVertices;
    std::vector<ui::UIVertex> uiScratch;

    RenderStats stats;

    void Begin(int windowW, int windowH, int sceneW, int sceneH);
    // The batch of this texture and blend, made on first use this frame.
    SpriteBatch& Batch(const Texture2D* texture, bool additive);
};

}  // namespace engine::desktop
