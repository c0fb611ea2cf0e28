// Cost of a save (encode + atomic write with fsync) and of decoding each record.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "kit/progress/SaveFormat.h"
#include "kit/progress/SaveLoad.h"

using namespace Oskvane::GameKit;

namespace {

// A data folder of its own for the whole run, removed at exit.
struct TempDataFolder {
    std::string path;
    TempDataFolder() {
        char pattern[] = "/tmp/harrowmere-bench-save-XXXXXX";
        path = ::mkdtemp(pattern) ? pattern : "/tmp";
        engine::Platform::SetPersistentDataPath(path);
        engine::Files::CreateDirectories(SaveLoad::DirPath());
    }
    ~TempDataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

TempDataFolder& Folder() {
    static TempDataFolder folder;
    return folder;
}

ProgressData Progress() { return ProgressData(41, 98765, 12, 9, 638'400'000'000'000'000, false); }

InventoryData Inventory() {
    InventoryData inv;
    for (int i = 0; i < 9; ++i) inv.data[i] = "Soldier_" + std::to_string(i % 4 + 1);
    inv.unlockedSoldiers = {"Soldier_1", "Soldier_2", "Soldier_3", "Soldier_4", "Soldier_5", "Soldier_6"};
    return inv;
}

void BM_SaveProgress(benchmark::State& state) {
    Folder();
    const ProgressData data = Progress();
    for (auto _ : state) SaveLoad::SaveProgress(data);
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_EncodeProgress(benchmark::State& state) {
    const ProgressData data = Progress();
    for (auto _ : state) benchmark::DoNotOptimize(SaveFormat::Encode(data));
}
BENCHMARK(BM_EncodeProgress)->Unit(benchmark::kMicrosecond);

void BM_WriteAtomicProgress(benchmark::State& state) {
    Folder();
    const auto bytes = SaveFormat::Encode(Progress());
    const std::string path = SaveLoad::ProgressPath();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Files::WriteAtomic(path, bytes));
}
BENCHMARK(BM_WriteAtomicProgress)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Reference only, not what the game does: the same write and rename without
// the two fsyncs, to show what the flush to disk costs.
void BM_WriteRenameNoFsync(benchmark::State& state) {
    Folder();
    const auto bytes = SaveFormat::Encode(Progress());
    const std::string path = SaveLoad::ProgressPath(), tmp = path + ".nosync";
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
