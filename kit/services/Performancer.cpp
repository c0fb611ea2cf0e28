/*
 * Runs a feedback loop over frames: Update turns the last stored timings into a resolution scale,
 * then Measure stores new ones for the next frame. Both axes share one scale, and the buffers are
 * resized only when it changes.
 */
#include "kit/services/Performancer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "kit/services/PersistentInstance.h"

namespace Oskvane::GameKit {

void Performancer::Awake() {
    if (!ClaimPersistentInstance(instance, *this)) return;

    // Display rates are whole hertz to this rule: 59.94 counts as 59.
    const int refresh = static_cast<int>(std::floor(engine::Graphics::currentResolution().refreshRate));
    // 59.94 Hz floors to 59 and asks for 60; 119.88 Hz asks for 119.
    engine::Graphics::SetTargetFrameRate(refresh <= 59 ? 60 : refresh);
    if (engine::Graphics::activeTier() == 1) engine::QualitySettings::SetShadows(engine::ShadowQuality::Disable);
}

void Performancer::OnDestroy() {
    // A copy that lost the claim must not clear the live instance's handle.
    if (instance.Get() == this) instance.Reset();
}

void Performancer::Update() {
    const float oldWidth = widthScale;
    const float oldHeight = heightScale;
    FrameTime = cpuFrameTime + gpuFrameTime;
    if (delay > 0.0f) {
        delay -= engine::Time::deltaTime();
    } else {
        // A frame of 20.75 ms gives 16.6 / 20.75 = 0.8. Before the first measurement the time is
        // 0, the quotient is infinite and the clamp makes it 1, the starting scale, so nothing is
        // resized.
        float s = static_cast<float>(Budget) / static_cast<float>(FrameTime);
        // A corrupt timing (NaN) must not reach the buffers; keep the old scale.
        if (std::isnan(s)) s = oldWidth;
        // Has to follow the NaN test: comparisons with NaN are false, so max and min would both
        // pass it through.
        s = std::min(std::max(s, androidMinScale), 1.0f);
        widthScale = heightScale = s;
        if (s != oldWidth || s != oldHeight) {
            engine::ScalableBufferManager::ResizeBuffers(s, s);
            delay = s < oldWidth ? DownDelay : UpDelay;
        }
    }
    Measure();
}

void Performancer::Measure() {
    ++frameCount;
    if (frameCount < 3) return;
    engine::FrameTimingManager::CaptureFrameTimings();
    const unsigned got = engine::FrameTimingManager::GetLatestTimings(kNumFrameTimings, frameTimings.data());
    // With too few timings the previous values stay, and the next Update works from them again.
    if (got < kNumFrameTimings) {
        engine::Log::Info("Skipping frame " + std::to_string(frameCount) + ", didn't get enough frame timings.");
        return;
    }
    gpuFrameTime = frameTimings[0].gpuFrameTime;
    cpuFrameTime = frameTimings[0].cpuFrameTime;
}

void Performancer::ResetForTests() {
    instance.Reset();
    FrameTime = 16.6;
}

}  // namespace Oskvane::GameKit
