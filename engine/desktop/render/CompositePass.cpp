// The two ends of the scaled scene buffer: cleared before the scene passes,
// stretched onto the window after them. The scene covers the lower-left
// corner of a window-sized buffer; the storage is not remade at each change
// of scale (the performance scaler changes it often, and each new pair of
// buffers cost the driver's heap some megabytes more).
#include <algorithm>

#include "engine/desktop/render/RenderDevice.h"
#include "engine/desktop/render/RenderPasses.h"

namespace engine::desktop {

void ClearScene(RenderDevice& d, const RenderFrame& f) {
    // A minimised window may report no size while the scene keeps its one pixel.
    d.EnsureSceneTarget(std::max(f.windowWidth, f.sceneWidth), std::max(f.windowHeight, f.sceneHeight));
    glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
    glViewport(0, 0, f.sceneWidth, f.sceneHeight);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(f.background.r, f.background.g, f.background.b, 1.0f);
    // The whole buffer, so the stretch's filter finds the background just past
    // the corner; a scissored clear would be drawn as a quad, with shaders of its own.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A window-sized quad through the interface program rather than a blit: the
// software rasteriser builds a blit's own shaders on the first frame (some
// 30 ms), while this program is already built for the interface.
void Composite(RenderDevice& d, RenderFrame& f) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.windowWidth, f.windowHeight);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    UseWindowProgram(d, f, false);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, d.sceneColor);
    const float w = static_cast<float>(f.windowWidth), h = static_cast<float>(f.windowHeight);
    const Vector3 corners[4] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
    f.uiVertices.clear();
    const Vector2 corner{static_cast<float>(f.sceneWidth) / static_cast<float>(d.targetWidth),
                         static_cast<float>(f.sceneHeight) / static_cast<float>(d.targetHeight)};
    PushQuad(f.uiVertices, corners, {0, 0}, corner, {1, 1, 1, 1});
    d.Stream(f.uiVertices, false);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.uiVertices.size()));
    // The interface's masks start from an empty stencil.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
}

}  // namespace engine::desktop
