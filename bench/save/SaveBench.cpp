// What saving costs the frame, and how long a change takes to reach the disk.
// The durable write runs on the save writer's thread; the frame pays for
// encoding the record and handing it over.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveFormat.h"
#include "kit/progress/SaveLoad.h"

using namespace Oskvane::GameKit;
using Clock = std::chrono::steady_clock;

namespace {

// A data folder of its own for the whole run, removed at exit.
struct TempDataFolder {
    std::string path;
    TempDataFolder() {
        char pattern[] = "/tmp/harrowmere-bench-save-XXXXXX";
        path = ::mkdtemp(pattern) ? pattern : "/tmp";
        engine::Platform::SetPersistentDataPath(path);
        SaveLoad::Init();
        GameController::Init();
    }
    ~TempDataFolder() {
        SaveLoad::Flush();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

TempDataFolder& Folder() {
    static TempDataFolder folder;
    return folder;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

ProgressData Progress() { return ProgressData(41, 98765, 12, 9, 638'400'000'000'000'000, false); }

InventoryData Inventory() {
    InventoryData inv;
    for (int i = 0; i < 9; ++i) inv.data[i] = "Soldier_" + std::to_string(i % 4 + 1);
    inv.unlockedSoldiers = {"Soldier_1", "Soldier_2", "Soldier_3", "Soldier_4", "Soldier_5", "Soldier_6"};
    return inv;
}

// An arena frame in which 20 zombies die: what the frame pays for their coins.
// Back to back, so the writer is busy with the previous frames all along.
void BM_FrameWith20CoinChanges(benchmark::State& state) {
    Folder();
    for (auto _ : state)
        for (int i = 0; i < 20; ++i) GameController::CoinsAdd(1);
    SaveLoad::Flush();
}
BENCHMARK(BM_FrameWith20CoinChanges)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Frames at 60 per second with 20 coin changes each. Counters: the frame's
// cost of the changes, and each change's latency until a record holding it
// is on disk (median and 99th percentile, microseconds).
void BM_SaveLatencyAt60Fps(benchmark::State& state) {
    Folder();
    std::mutex mutex;
    std::vector<std::pair<int, Clock::time_point>> durable;  // coins on disk, when
    SaveLoad::SetWrittenHook([&](SaveLoad::File file, std::span<const std::uint8_t> bytes) {
        ProgressData p;
        if (file != SaveLoad::File::Progress || SaveFormat::Decode(bytes, p) != SaveFormat::DecodeResult::Loaded) return;
        const auto now = Clock::now();
        const std::lock_guard lock(mutex);
        durable.emplace_back(p.Coins(), now);
    });
    std::vector<std::pair<int, Clock::time_point>> changes;
    std::vector<double> frameCost;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < 20; ++i) {
            GameController::CoinsAdd(1);
            changes.emplace_back(GameController::Coins(), Clock::now());
        }
        frameCost.push_back(Microseconds(Clock::now() - start));
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    SaveLoad::Flush();
    SaveLoad::SetWrittenHook(nullptr);

    // Records reach the disk in order, so one sweep finds each change's first durable record.
    std::vector<double> latency;
    size_t d = 0;
    for (const auto& [coins, at] : changes) {
        while (d < durable.size() && durable[d].first < coins) ++d;
        if (d == durable.size()) break;
        latency.push_back(Microseconds(durable[d].second - at));
    }
    if (latency.size() != changes.size()) state.SkipWithError("a change never reached the disk");
    state.counters["frame_us_median"] = Percentile(frameCost, 0.5);
    state.counters["frame_us_p99"] = Percentile(frameCost, 0.99);
    state.counters["latency_us_median"] = Percentile(latency, 0.5);
    state.counters["latency_us_p99"] = Percentile(latency, 0.99);
    state.counters["writes_per_frame"] =
        static_cast<double>(durable.size()) / static_cast<double>(std::max<size_t>(frameCost.size(), 1));
}
BENCHMARK(BM_SaveLatencyAt60Fps)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

// One save on the calling thread: encode and hand over.
void BM_SaveProgress(benchmark::State& state) {
    Folder();
    const ProgressData data = Progress();
    for (auto _ : state) SaveLoad::SaveProgress(data);
    SaveLoad::Flush();
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

void BM_EncodeProgress(benchmark::State& state) {
    const ProgressData data = Progress();
    for (auto _ : state) benchmark::DoNotOptimize(SaveFormat::Encode(data));
}
BENCHMARK(BM_EncodeProgress)->Unit(benchmark::kMicrosecond);

// The durable write the writer thread does for each record it writes.
void BM_WriteAtomicProgress(benchmark::State& state) {
    Folder();
    const auto bytes = SaveFormat::Encode(Progress());
    const std::string path = SaveLoad::DirPath() + "/bench.dat";
    for (auto _ : state) benchmark::DoNotOptimize(engine::Files::WriteAtomic(path, bytes));
}
BENCHMARK(BM_WriteAtomicProgress)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Reference only, not what the game does: the same write and rename without
// the two fsyncs, to show what the flush to disk costs.
void BM_WriteRenameNoFsync(benchmark::State& state) {
    Folder();
    const auto bytes = SaveFormat::Encode(Progress());
    const std::string path = SaveLoad::DirPath() + "/bench.dat", tmp = path + ".nosync";
    for (auto _ : state) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
        ::close(fd);
        ::rename(tmp.c_str(), path.c_str());
    }
}
BENCHMARK(BM_WriteRenameNoFsync)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EncodeInventory(benchmark::State& state) {
    const InventoryData data = Inventory();
    for (auto _ : state) benchmark::DoNotOptimize(SaveFormat::Encode(data));
}
BENCHMARK(BM_EncodeInventory)->Unit(benchmark::kMicrosecond);

template <class Record>
void DecodeBench(benchmark::State& state, const Record& record) {
    const auto bytes = SaveFormat::Encode(record);
    Record out;
    for (auto _ : state) {
        const auto result = SaveFormat::Decode(bytes, out);
        if (result != SaveFormat::DecodeResult::Loaded) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_DecodeProgress(benchmark::State& state) { DecodeBench(state, Progress()); }
void BM_DecodeInventory(benchmark::State& state) { DecodeBench(state, Inventory()); }
void BM_DecodeSettings(benchmark::State& state) { DecodeBench(state, SettingsData(true, false, "pt")); }
BENCHMARK(BM_DecodeProgress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeInventory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeSettings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
