// Cost of the audio path: the device thread's mix of one 512-frame buffer,
// and the model's per-frame advance and voice hand-over.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/World.h"

namespace {

// The argument is the number of voices mixed at once.
void BM_VoiceMixerRender(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    std::vector<float> samples(2 * 44100, 0.25f);
    auto clip = engine::AudioClip::Create("c", 2, 44100, samples);
    engine::AudioMix mix;
    for (int i = 0; i < voices; ++i) {
        engine::AudioVoice v;
        v.id = static_cast<std::uint64_t>(i + 1);
        v.clip = clip;
        // Spreads the pitches, from 0.90 for the first voice to 1.21 for the 32nd, so the voices
        // step through the shared clip at different rates.
        v.pitch = 0.9f + 0.01f * static_cast<float>(i);
        // Looping keeps the voices sounding however many iterations run.
        v.loop = true;
        mix.voices.push_back(v);
    }
    engine::VoiceMixer mixer(48000, 2);
    // Handed over once, outside the loop, so that only Render is timed.
    mixer.Update(mix);
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    // Items are frames: 48 million a second would be 1000 times real time at 48000 Hz.
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_VoiceMixerRender)->Arg(1)->Arg(8)->Arg(32);

void BM_AudioFrame(benchmark::State& state) {
    engine::World world;
    auto clip = engine::AudioClip::CreateSilent("c", 1000.0f);
    for (int i = 0; i < state.range(0); ++i) {
        auto& s = world.CreateGameObject("s").AddComponent<engine::AudioSource>();
        s.SetClip(clip);
        s.Play();
    }
    engine::AudioSystem& sys = world.GetSystem<engine::AudioSystem>();
    // No world frame runs here, so the timing covers just these two calls.
    for (auto _ : state) {
        sys.OnInput();
        benchmark::DoNotOptimize(sys.BuildMix());
    }
}
BENCHMARK(BM_AudioFrame)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
