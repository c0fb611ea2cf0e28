#pragma once
// Frame timings for runs that must come out the same every time (headless
// runs, screenshots): every frame takes exactly the fixed frame time, all of
// it on the CPU, so what the performance scaler measures, and the render
// scale it picks, never depend on the machine.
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
