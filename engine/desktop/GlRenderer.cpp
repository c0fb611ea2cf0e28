// The OpenGL renderer: its frame as a list of named passes over one
// per-frame struct, and the frame timings. The pieces:
//
//   render/RenderFrame.h     the per-frame struct: viewport, camera, world block, draw lists
//   render/RenderDevice.h    the GL objects that outlive a frame: programs, world block, caches, buffers
//   render/RenderPasses.h    the passes in frame order; their files:
//     CollectPass.cpp          1 collect draws
//     CompositePass.cpp        2 clear the scene buffer, 9 composite
//     MeshPasses.cpp           4 opaque, 5 opaque in copies, 7 transparent
//     SpritePasses.cpp         6 sprites (shadow blobs), 8 text and particles
//     InterfacePass.cpp        10 interface
//   render/GpuCache.h        GPU copies of meshes and textures
//   render/ShaderProgram.h   programs compiled behind the shared prologue
//   shaders/Prologue.glsl    the prologue: version, world block, shared shading
//   shaders/*.vert.glsl, *.frag.glsl   one pair per program, embedded at build time
#include "engine/desktop/GlRenderer.h"

#include "engine/desktop/Gl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/desktop/render/RenderDevice.h"
#include "engine/desktop/render/RenderFrame.h"
#include "engine/desktop/render/RenderPasses.h"

namespace engine::desktop {

namespace {
// The scene buffer's side for a window side and a dynamic resolution factor.
int Scaled(int size, float factor) { return std::max(1, static_cast<int>(std::lround(size * factor))); }
}  // namespace

struct GlRenderer::Impl {
    RenderDevice device;
    RenderFrame frame;
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
    for (const InFlight& f : inFlight_) glDeleteQueries(1, &f.query);
    for (unsigned q : freeQueries_) glDeleteQueries(1, &q);
}

int GlRenderer::TierFor(const std::string& renderer) {
    std::string r = renderer;
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software", "lavapipe"})
        if (r.find(soft) != std::string::npos) return 1;
    return 3;
}

bool GlRenderer::Init(std::string& error) {
    if (!impl_->device.Build(error)) return false;
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName_ = name ? name : "unknown";
    Graphics::SetDeviceName(rendererName_);
    Graphics::SetActiveTier(TierFor(rendererName_));
#ifdef HARROWMERE_GLES
    gpuTimer_ = false;  // WebGL's timer query is an extension browsers mostly withhold
#else
    gpuTimer_ = epoxy_gl_version() >= 33 || epoxy_has_gl_extension("GL_ARB_timer_query");
#endif
    return true;
}

void GlRenderer::SetDrawableSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

void GlRenderer::BeginFrame() { frameStart_ = std::chrono::steady_clock::now(); }

void GlRenderer::Render(World& world) {
    const auto renderStart = std::chrono::steady_clock::now();
    RenderDevice& device = impl_->device;
    RenderFrame& frame = impl_->frame;
    const GLuint query = BeginGpuTimer();
    frame.Begin(width_, height_, Scaled(width_, ScalableBufferManager::widthScaleFactor()),
                Scaled(height_, ScalableBufferManager::heightScaleFactor()));

    // 1. collect: camera, light and fog, the mesh renderers in draw lists
    frame.instanceAlignment = device.instanceAlignment;
    CollectDraws(world, frame);
    // 2. the scene buffer, cleared to the camera's background
    ClearScene(device, frame);
    if (frame.hasCamera) {
        // 3. the world block: camera, light and fog for every world shader
        device.WriteWorldBlock(frame.world);
        // 4. opaque textured meshes, one draw each
        DrawOpaque(device, frame);
        // 5. opaque untextured meshes, many copies of one mesh a draw
        DrawInstanced(device, frame);
        // 6. sprites: shadow blobs over the ground, under all that blends
        DrawSprites(world, device, frame);
        // 7. transparent meshes, far to near
        DrawTransparent(device, frame);
        // 8. text meshes and particles
        DrawTextAndParticles(world, device, frame);
    }
    // 9. composite: the scene stretched onto the window
    Composite(device, frame);
    // 10. interface at window resolution
    DrawInterface(world, device, frame);

    stats_ = frame.stats;
    EndGpuTimer(query, renderStart);
    if (world.time().frameCount % 120 == 0) device.cache.Collect();
}

unsigned GlRenderer::BeginGpuTimer() {
    if (!gpuTimer_) return 0;
    GLuint query = 0;
    if (freeQueries_.empty()) {
        glGenQueries(1, &query);
    } else {
        query = freeQueries_.back();
        freeQueries_.pop_back();
    }
#ifndef HARROWMERE_GLES
    glBeginQuery(GL_TIME_ELAPSED, query);
#endif
    return query;
}

// The CPU time runs from BeginFrame to here; a query's frame keeps it for when the GPU time resolves.
void GlRenderer::EndGpuTimer(unsigned query, std::chrono::steady_clock::time_point renderStart) {
#ifndef HARROWMERE_GLES
    if (query) glEndQuery(GL_TIME_ELAPSED);
#endif
    const auto renderEnd = std::chrono::steady_clock::now();
    pendingCpu_ = std::chrono::duration<double, std::milli>(renderEnd - frameStart_).count();
    renderMs_ = std::chrono::duration<double, std::milli>(renderEnd - renderStart).count();
    if (query) inFlight_.push_back({query, pendingCpu_});
}

void GlRenderer::EndFrame() {
    // Queries finish in order; take every one whose result is ready.
    constexpr size_t kHistory = 64;
    if (!gpuTimer_) {
        finished_.push_front({pendingCpu_, 0.0});
    }
#ifndef HARROWMERE_GLES
    while (!inFlight_.empty()) {
        GLint ready = 0;
        glGetQueryObjectiv(inFlight_.front().query, GL_QUERY_RESULT_AVAILABLE, &ready);
        // Never let the queue grow without bound on a driver that stalls results.
        if (!ready && inFlight_.size() < 8) break;
        GLuint64 ns = 0;
        glGetQueryObjectui64v(inFlight_.front().query, GL_QUERY_RESULT, &ns);
        finished_.push_front({inFlight_.front().cpu, static_cast<double>(ns) / 1.0e6});
        resolvedGpu_.push_back(finished_.front().gpuFrameTime);
        freeQueries_.push_back(inFlight_.front().query);
        inFlight_.pop_front();
    }
#endif
    while (finished_.size() > kHistory) finished_.pop_back();
}

void GlRenderer::Capture() { captured_ = finished_; }

unsigned GlRenderer::GetLatest(unsigned count, FrameTiming* out) {
    unsigned n = 0;
    for (; n < count && n < captured_.size(); ++n) out[n] = captured_[n];
    return n;
}

bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = width_;
    height = height_;
    rgba.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> bottomUp(rgba.size());
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(&bottomUp[(height_ - 1 - y) * row], row, &rgba[y * row]);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace engine::desktop
