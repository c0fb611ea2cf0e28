/*
 * Stores the display, quality, timing and resolution-scale settings of the static classes in one
 * process-wide state object, created on first use. Setters bring out-of-range input into range or
 * ignore it, so readers need no checks of their own. There is no locking here.
 */
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct GraphicsState {
    DisplayMode mode;
    int targetFrameRate = -1;
    int tier = 3;
    std::string device = "null";
    ShadowQuality shadows = ShadowQuality::All;
    FrameTimingSource* timings = nullptr;
    float widthScale = 1.0f;
    float heightScale = 1.0f;
};
GraphicsState& S() {
    static GraphicsState s;
    return s;
}
}  // namespace

DisplayMode Graphics::currentResolution() { return S().mode; }
void Graphics::SetCurrentResolution(const DisplayMode& mode) { S().mode = mode; }
int Graphics::targetFrameRate() { return S().targetFrameRate; }
// Zero and negative rates become -1, the platform default.
void Graphics::SetTargetFrameRate(int fps) { S().targetFrameRate = fps > 0 ? fps : -1; }
int Graphics::activeTier() { return S().tier; }
void Graphics::SetActiveTier(int tier) { S().tier = std::clamp(tier, 1, 3); }
const std::string& Graphics::deviceName() { return S().device; }
void Graphics::SetDeviceName(std::string name) { S().device = std::move(name); }
void Graphics::Reset() {
    // The timing source is a registered object rather than a setting, so it outlives the reset;
    // everything else, the buffer scales included, returns to its default.
    FrameTimingSource* keep = S().timings;
    S() = GraphicsState{};
    S().timings = keep;
}

ShadowQuality QualitySettings::shadows() { return S().shadows; }
void QualitySettings::SetShadows(ShadowQuality q) { S().shadows = q; }

void FrameTimingManager::CaptureFrameTimings() {
    if (S().timings) S().timings->Capture();
}
unsigned FrameTimingManager::GetLatestTimings(unsigned count, FrameTiming* out) {
    if (!S().timings || !out || count == 0) return 0;
    // Capped so that a source reporting more than it was asked for cannot make callers read past
    // their array.
    return std::min(S().timings->GetLatest(count, out), count);
}
void FrameTimingManager::SetSource(FrameTimingSource* source) { S().timings = source; }
FrameTimingSource* FrameTimingManager::source() { return S().timings; }

float ScalableBufferManager::widthScaleFactor() { return S().widthScale; }
float ScalableBufferManager::heightScaleFactor() { return S().heightScale; }
void ScalableBufferManager::ResizeBuffers(float widthScale, float heightScale) {
    // Tested first because std::clamp would let NaN through; one bad factor leaves both unchanged.
    if (!std::isfinite(widthScale) || !std::isfinite(heightScale)) return;
    S().widthScale = std::clamp(widthScale, 0.1f, 1.0f);
    S().heightScale = std::clamp(heightScale, 0.1f, 1.0f);
}
void ScalableBufferManager::Reset() { S().widthScale = S().heightScale = 1.0f; }

}  // namespace engine
