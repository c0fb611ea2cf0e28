#pragma once
// The seam between the scene and a drawing backend. The RenderSystem takes
// part in the frame's render phase and hands the world to whichever backend
// the executable installed; headless runs install none and draw nothing.
#include "engine/core/World.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void Render(World& world) = 0;
};

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world) : world_(world) {}
    void OnRender() override;
    // Not owned; nullptr for none.
    static void SetBackend(RenderBackend* backend);
    static RenderBackend* backend();
    long long framesRendered() const { return frames_; }

private:
    World& world_;
    long long frames_ = 0;
};

}  // namespace engine
