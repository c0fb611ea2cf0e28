#pragma once
// What the graphics platform tells the game and what the game may ask of
// it: the display mode, the target frame rate, the graphics tier, the shadow
// quality, frame timings and the dynamic resolution of the 3D scene.
// Backends fill these in; headless runs keep the defaults (no frame timings,
// tier 3, 60 Hz).
#include <string>

namespace engine {

struct DisplayMode {
    int width = 1080;
    int height = 1920;
    double refreshRate = 60.0;  // Hz
};

class Graphics {
public:
    static DisplayMode currentResolution();
    static void SetCurrentResolution(const DisplayMode& mode);  // backend side
    // Frames per second the run loop aims for; -1 means the platform's default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // 1 is the weakest (software rasterisers, old GPUs), 3 the strongest.
    static int activeTier();
    static void SetActiveTier(int tier);  // backend side, clamped to 1..3
    static const std::string& deviceName();
    static void SetDeviceName(std::string name);  // backend side
    static void Reset();  // the headless defaults
};

enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

class QualitySettings {
public:
    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality q);
};

// CPU and GPU time of one finished frame, in milliseconds.
struct FrameTiming {
    double cpuFrameTime = 0.0;
    double gpuFrameTime = 0.0;
};

// Where timings come from: the desktop backend measures them, tests script them.
class FrameTimingSource {
public:
    virtual ~FrameTimingSource() = default;
    virtual void Capture() = 0;
    // Writes up to `count` timings, newest first; returns how many it wrote.
    virtual unsigned GetLatest(unsigned count, FrameTiming* out) = 0;
};

class FrameTimingManager {
public:
    static void CaptureFrameTimings();
    // Newest first; 0 when no source is installed.
    static unsigned GetLatestTimings(unsigned count, FrameTiming* out);
    static void SetSource(FrameTimingSource* source);  // not owned; nullptr removes it
    static FrameTimingSource* source();
};

// The 3D scene renders into buffers scaled by these factors and is stretched
// to the window; the interface stays at full resolution.
class ScalableBufferManager {
public:
    static float widthScaleFactor();
    static float heightScaleFactor();
    // Factors are clamped to [0.1, 1]; non-finite values are ignored.
    static void ResizeBuffers(float widthScale, float heightScale);
    static void Reset();
};

}  // namespace engine
