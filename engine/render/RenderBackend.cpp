/*
 * Holds one installed backend for the whole process and passes it the world in OnRender; frames_
 * counts only calls that reached a backend.
 */
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {
RenderBackend*& Installed() {
    static RenderBackend* backend = nullptr;
    return backend;
}
}  // namespace

void RenderSystem::SetBackend(RenderBackend* backend) { Installed() = backend; }
RenderBackend* RenderSystem::backend() { return Installed(); }

void RenderSystem::OnRender() {
    if (RenderBackend* b = Installed()) {
        b->Render(world_);
        ++frames_;
    }
}

}  // namespace engine
