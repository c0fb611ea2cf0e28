// The two ends of the scaled scene buffer: cleared before the scene passes,
// stretched onto the window after them.
#include "engine/desktop/render/RenderDevice.h"
#include "engine/desktop/render/RenderPasses.h"

namespace engine::desktop {

void ClearScene(RenderDevice& d, const RenderFrame& f) {
    d.EnsureSceneTarget(f.sceneWidth, f.sceneHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
    glViewport(0, 0, f.sceneWidth, f.sceneHeight);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(f.background.r, f.background.g, f.background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Composite(const RenderDevice& d, const RenderFrame& f) {
    const bool sameSize = f.sceneWidth == f.windowWidth && f.sceneHeight == f.windowHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, f.sceneWidth, f.sceneHeight, 0, 0, f.windowWidth, f.windowHeight, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, f.windowWidth, f.windowHeight);
    // The interface's masks start from an empty stencil.
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
}

}  // namespace engine::desktop
