#pragma once
// The OpenGL 3.3 core renderer (through libepoxy). One frame: the 3D scene
// (opaque meshes, drop-shadow blobs, transparent meshes, text meshes,
// particles) into an off-screen buffer scaled by the dynamic resolution
// factors, stretched onto the window, then the interface at full resolution
// with masks through the stencil buffer: world-space canvases projected
// through the main camera (over the scene, not hidden by it), then every
// root overlay canvas.
// It also measures frame timings: CPU time from BeginFrame to the end of
// the render phase, GPU time from timer queries when the driver has them.
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/RenderBackend.h"

namespace engine {
class Texture2D;
class Mesh;
class Font;
}  // namespace engine

namespace engine::desktop {

struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;
    int culled = 0;  // mesh renderers outside the view or past the fog
    int particles = 0;
    int glyphs = 0;
    int uiVertices = 0;
    int sceneWidth = 0, sceneHeight = 0;
};

class GlRenderer final : public RenderBackend, public FrameTimingSource {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL 3.3 core context. Sets the graphics tier and device
    // name from the driver. False (with `error`) when shaders fail to build.
    bool Init(std::string& error);
    // The window's drawable size in pixels.
    void SetDrawableSize(int width, int height);

    // Frame bracket for the CPU timing; EndFrame after the buffer swap.
    void BeginFrame();
    void Render(World& world) override;
    void EndFrame();

    // The window's back buffer as RGBA rows, top row first.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    const RenderStats& stats() const { return stats_; }
    // CPU time of the latest rendered frame, and the GPU times resolved since
    // the last call (milliseconds), for run statistics.
    double lastCpuMs() const { return pendingCpu_; }
    double lastRenderMs() const { return renderMs_; }  // the render phase alone
    std::vector<double> TakeResolvedGpuMs() { return std::exchange(resolvedGpu_, {}); }
    bool hasGpuTimer() const { return gpuTimer_; }
    const std::string& rendererName() const { return rendererName_; }

    // FrameTimingSource
    void Capture() override;
    unsigned GetLatest(unsigned count, FrameTiming* out) override;

    // The tier for a GL renderer string: software rasterisers are tier 1.
    static int TierFor(const std::string& renderer);

private:
    unsigned BeginGpuTimer();  // the frame's query, 0 without a GPU timer
    void EndGpuTimer(unsigned query, std::chrono::steady_clock::time_point renderStart);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    bool gpuTimer_ = false;
    std::string rendererName_;
    int width_ = 1, height_ = 1;

    // Timing.
    std::chrono::steady_clock::time_point frameStart_{};
    double pendingCpu_ = 0.0;
    double renderMs_ = 0.0;
    struct InFlight {
        unsigned query = 0;
        double cpu = 0.0;
    };
    std::deque<InFlight> inFlight_;
    std::vector<unsigned> freeQueries_;
    std::deque<FrameTiming> finished_;  // newest first
    std::deque<FrameTiming> captured_;
    std::vector<double> resolvedGpu_;  // newest first, as of the last Capture
};

}  // namespace engine::desktop
