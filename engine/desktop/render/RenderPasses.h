#pragma once
// The passes of a GL frame, in the order `GlRenderer::Render` runs them. The
// collect pass reads the world into the frame; each later pass draws one kind
// of thing from it and leaves the GL state the next one expects (depth on
// through the scene passes, blending from the sprites on). The scene passes
// draw into the scaled scene buffer; they run only when there is a camera,
// after the frame's world block is written.
namespace engine {
class World;
}

namespace engine::desktop {

struct RenderDevice;
struct RenderFrame;

// Camera, light and fog, and the mesh renderers sorted into the frame's draw
// lists: transparent far to near, textured opaque, untextured opaque as
// instances cut into draws of one mesh (CollectPass.cpp).
void CollectDraws(const World& world, RenderFrame& frame);
// Binds the scaled scene buffer and clears it to the camera's background (CompositePass.cpp).
void ClearScene(RenderDevice& device, const RenderFrame& frame);
// Textured opaque meshes, one draw each (MeshPasses.cpp).
void DrawOpaque(RenderDevice& device, RenderFrame& frame);
// Untextured opaque meshes, up to kInstancesPerDraw copies of one mesh a draw (MeshPasses.cpp).
void DrawInstanced(RenderDevice& device, RenderFrame& frame);
// Shadow blobs on the ground, under everything else that blends (SpritePasses.cpp).
void DrawSprites(const World& world, RenderDevice& device, RenderFrame& frame);
// Transparent meshes, far to near (MeshPasses.cpp).
void DrawTransparent(RenderDevice& device, RenderFrame& frame);
// World text meshes and particles (SpritePasses.cpp).
void DrawTextAndParticles(const World& world, RenderDevice& device, RenderFrame& frame);
// Stretches the scene buffer onto the window (CompositePass.cpp).
void Composite(RenderDevice& device, RenderFrame& frame);
// The interface program over the window, depth and culling off, with or
// without alpha blending (InterfacePass.cpp).
void UseWindowProgram(RenderDevice& device, const RenderFrame& frame, bool blend);
// Every root canvas at window resolution, masks through the stencil buffer (InterfacePass.cpp).
void DrawInterface(const World& world, RenderDevice& device, RenderFrame& frame);

}  // namespace engine::desktop
