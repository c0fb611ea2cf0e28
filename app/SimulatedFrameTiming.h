#pragma once
// Frame timings for runs that must come out the same every time (headless
// runs, screenshots): every frame takes exactly the fixed frame time, all of
// it on the CPU, so what the performance scaler measures, and the render
// scale it picks, never depend on the machine. The history is full from the
// start (every earlier frame took the same time too), so the scaler never
// finds too few timings to measure by.
#include "engine/render/Graphics.h"

namespace app {

class SimulatedFrameTiming final : public engine::FrameTimingSource {
public:
    explicit SimulatedFrameTiming(float frameTime) : frameMs_(frameTime * 1000.0) {}
    void Capture() override {}
    unsigned GetLatest(unsigned count, engine::FrameTiming* out) override {
        for (unsigned i = 0; i < count; ++i) out[i] = {frameMs_, 0.0};
        return count;
    }

private:
    double frameMs_;
};

}  // namespace app
