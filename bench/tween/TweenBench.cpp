// Cost of one frame of the tween phase with 1000 running tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace engine;
namespace tw = engine::tween;

namespace {

// 1000 endless tweens on 1000 objects; `mixed` spreads them over every kind
// and puts a quarter of them into three-step sequences.
void Populate(World& world, bool mixed) {
    for (int i = 0; i < 1000; ++i) {
        Transform& t = world.CreateGameObject("o").transform();
        if (!mixed) {
            // Durations run from 1.0 s to 1.999 s in 1 ms steps, so the loops drift apart instead
            // of all wrapping in the same frame.
            tw::LocalMove(t, Vector3(1.0f, 2.0f, 3.0f), 1.0f + 0.001f * i).SetLoops(-1);
            continue;
        }
        // Each of the five cases gets 200 of the 1000 objects, so 200 of them carry a sequence.
        switch (i % 5) {
            case 0: tw::LocalMoveX(t, 5.0f, 1.0f).SetLoops(-1); break;
            case 1: tw::Scale(t, 2.0f, 0.7f).SetEase(tw::Ease::OutBack).SetLoops(-1); break;
            case 2: tw::PunchScale(t, Vector3(0.2f), 0.3f, 4, 0.0f).SetLoops(-1); break;
            case 3: tw::ShakePosition(t, 1.0f, 0.2f, 10, 90.0f, false, true).SetLoops(-1); break;
            default: {
                tw::Sequence s = tw::CreateSequence(world);
                // One pass lasts 0 + 0.1 + 0.05 + 0.2 = 0.35 s, about 21 frames at 60 per second.
                s.Append(tw::Scale(t, 1.0f, 0.0f))
                    .Append(tw::PunchScale(t, Vector3(0.15f), 0.1f, 4, 0.0f))
                    .Append(tw::Scale(t, 1.0f, 0.05f))
                    .AppendInterval(0.2f)
                    .SetLoops(-1);
            }
        }
    }
}

void BM_AdvanceMoves(benchmark::State& state) {
    World world;
    Populate(world, false);
    tw::TweenSystem& sys = world.GetSystem<tw::TweenSystem>();
    // Calls the tween system directly, which keeps the world's other phases out of the figure;
    // filling the world happens before the loop and is not timed.
    for (auto _ : state) sys.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    // Read after the loop, so it reports the tweens still active at the end, not the number
    // created.
    state.counters["tweens"] = sys.ActiveCount();
}
// Each repetition calls the function again and so starts from a freshly filled world.
BENCHMARK(BM_AdvanceMoves)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AdvanceMixed(benchmark::State& state) {
    World world;
    Populate(world, true);
    tw::TweenSystem& sys = world.GetSystem<tw::TweenSystem>();
    for (auto _ : state) sys.Advance(1.0f / 60.0f, 1.0f / 60.0f);
    state.counters["tweens"] = sys.ActiveCount();
}
BENCHMARK(BM_AdvanceMixed)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole frame, for scale: the world's own phases around the tween phase.
void BM_WorldFrameWithTweens(benchmark::State& state) {
    World world;
    Populate(world, false);
    // Same tweens as BM_AdvanceMoves, so the gap between the two figures is roughly what the rest
    // of the frame costs.
    for (auto _ : state) world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_WorldFrameWithTweens)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
