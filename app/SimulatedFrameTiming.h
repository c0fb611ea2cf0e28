#pragma once
// The frame timings of a headless run: every frame takes exactly the fixed
// frame time, all of it on the CPU, so that what the performance scaler
// measures stays deterministic. Used by the headless runner and by the
// benchmarks that run the game as it does.
#include "engine/render/Graphics.h"

namespace app {

class SimulatedFrameTiming final : public engine::FrameTimingSource {
public:
    explicit SimulatedFrameTiming(float frameTime) : frameMs_(frameTime * 1000.0) {}
    void Capture() override { captured_ = captured_ < 2 ? captured_ + 1 : 2; }
    unsigned GetLatest(unsigned count, engine::FrameTiming* out) override {
        const unsigned n = count < captured_ ? count : captured_;
        for (unsigned i = 0; i < n; ++i) out[i] = {frameMs_, 0.0};
        return n;
    }

private:
    double frameMs_;
    unsigned captured_ = 0;
};

}  // namespace app
