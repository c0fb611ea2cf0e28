#pragma once
// Adapts the 3D scene's render resolution to the measured frame time
// against a 16.6 ms budget. One persistent instance per process: a second
// copy destroys its own object at creation. At creation it sets the target
// frame rate from the display (at least 60) and turns shadows off on the
// lowest graphics tier; every frame it scales the resolution by
// 16.6 / frame time, clamped to [androidMinScale, 1], with a hold-off of
// 0.25 s after scaling down and 0.75 s after scaling up.
#include <array>

#include "engine/core/ClassState.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Graphics.h"

namespace Oskvane::GameKit {

class Performancer : public engine::Component {
public:
    static constexpr double Budget = 16.6;  // milliseconds per frame
    static constexpr unsigned kNumFrameTimings = 2;
    static constexpr float DownDelay = 0.25f;
    static constexpr float UpDelay = 0.75f;

    static Performancer* Instance() { return instance.Get(); }
    // CPU plus GPU time of the last measured frame, milliseconds.
    static inline double FrameTime = 16.6;
    static double FPS() { return 1000.0 / FrameTime; }

    float androidMinScale = 0.6f;
    float iosMinScale = 0.85f;  // kept for the authored data; the desktop and Android builds use androidMinScale

    float WidthScale() const { return widthScale; }
    float HeightScale() const { return heightScale; }
    float Delay() const { return delay; }
    unsigned FrameCount() const { return frameCount; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void ResetForTests();
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    void Measure();

    std::array<engine::FrameTiming, 3> frameTimings{};
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    unsigned frameCount = 0;
    double cpuFrameTime = 0.0;
    double gpuFrameTime = 0.0;
    float delay = 0.0f;

    static inline engine::Handle<Performancer> instance;
};

}  // namespace Oskvane::GameKit
