// Cost of the shipped sounds: registering every effect and track at start-up
// (the effects decode from WAV, the tracks read only their headers), and a
// track's decode, which runs on a worker thread once a device plays it.
#include <benchmark/benchmark.h>

#include <string>

#include "content/Sounds.h"
#include "engine/core/Resources.h"

namespace {

namespace Sounds = Harrowmere::Content::Sounds;

void UnregisterAll() {
    for (const char* folder : {Sounds::kSoundFolder, Sounds::kMusicFolder})
        for (const auto& clip : engine::Resources::LoadAll<engine::AudioClip>(folder))
            engine::Resources::Unregister(std::string(folder) + "/" + clip->name());
}

void BM_RegisterSounds(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        UnregisterAll();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Harrowmere::Content::RegisterSounds());
    }
}
BENCHMARK(BM_RegisterSounds)->Unit(benchmark::kMillisecond);

void BM_DecodeTrack(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        UnregisterAll();
        Harrowmere::Content::RegisterSounds();
        const engine::AudioClipPtr track = Harrowmere::Content::Clip(Sounds::kMusic[0]);
        state.ResumeTiming();
        track->Await();
        benchmark::DoNotOptimize(track->data().data());
    }
}
BENCHMARK(BM_DecodeTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
