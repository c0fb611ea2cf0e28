#include "kit/progress/SaveLoad.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "kit/progress/SaveDisk.h"
#include "kit/progress/SaveFlushSystem.h"
#include "kit/progress/SaveFormat.h"
#include "kit/progress/SaveWriter.h"

namespace Oskvane::GameKit {

namespace {

using DecodeResult = SaveFormat::DecodeResult;

// A save file is well under a kilobyte; anything this large is not one of ours.
constexpr std::uint64_t kMaxFileBytes = 1u << 20;
// Copies set aside per file and reason: <file>.corrupt, <file>.corrupt.1 …
// <file>.corrupt.99. Past that a damaged file stays where it is.
constexpr int kMaxCopies = 100;

// --- state -------------------------------------------------------------------

struct Held {
    GameKit::ProgressData progress;
    GameKit::InventoryData inventory;
    GameKit::SettingsData settings;
};

Held& Records() {
    static Held held;
    return held;
}

struct FileState {
    std::uint64_t saves = 0;
    std::uint64_t withheld = 0;
    // A file that is there but was neither read nor set aside at start-up:
    // writing it would destroy what it holds, so it is not written this session.
    bool leftAlone = false;
    // The writer's counts as last taken in.
    std::uint64_t seenWritten = 0;
    std::uint64_t seenFailed = 0;
};

struct Policy {
    FileState files[3];
    bool folderFailed = false;
    std::uint64_t seenGeneration = 0;
    // Paths (files or the folder) whose failure has been logged; a success
    // there re-arms the warning.
    std::set<std::string> reported;
};

Policy& State() {
    static Policy policy;
    return policy;
}

FileState& StateOf(SaveLoad::File file) { return State().files[static_cast<int>(file)]; }

// Lives until the process exits, and flushes then.
SaveWriter& Writer() {
    static SaveWriter writer(3, [](const std::string& path, const SaveWriter::Bytes& bytes) {
        return SaveDisk::WriteAtomic(path, bytes);
    });
    return writer;
}

SaveLoad::File FileOf(const GameKit::ProgressData&) { return SaveLoad::File::Progress; }
SaveLoad::File FileOf(const GameKit::InventoryData&) { return SaveLoad::File::Inventory; }
SaveLoad::File FileOf(const GameKit::SettingsData&) { return SaveLoad::File::Settings; }

std::string PathOf(SaveLoad::File file) {
    switch (file) {
        case SaveLoad::File::Inventory: return SaveLoad::InventoryPath();
        case SaveLoad::File::Progress: return SaveLoad::ProgressPath();
        case SaveLoad::File::Settings: return SaveLoad::SettingsPath();
    }
    return {};
}

// --- logging once --------------------------------------------------------------

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

void ReportOnce(const std::string& path, const std::string& what) {
    auto& reported = State().reported;
    if (reported.count(path) || reported.count(FolderOf(path))) return;
    reported.insert(path);
    engine::Log::Warning(what);
}

void Rearm(const std::string& path) {
    State().reported.erase(path);
    State().reported.erase(FolderOf(path));
}

// --- writing ---------------------------------------------------------------------

// Takes in what the writer has finished since the last look: a failure is
// logged once, a write that works again re-arms the warning.
void TakeInOutcomes() {
    Policy& policy = State();
    const std::uint64_t generation = Writer().Generation();
    if (generation == policy.seenGeneration) return;
    policy.seenGeneration = generation;
    for (const SaveLoad::File file : {SaveLoad::File::Inventory, SaveLoad::File::Progress, SaveLoad::File::Settings}) {
        const SaveWriter::Outcomes o = Writer().OutcomesOf(static_cast<int>(file));
        FileState& state = StateOf(file);
        if (o.failed > state.seenFailed) {
            const std::string path = PathOf(file);
            ReportOnce(path, "Cannot write save file '" + path + "': " + o.lastFailure +
                                 "; the game goes on and tries again with the next save");
        }
        if (o.written > state.seenWritten && !o.lastWriteFailed && !policy.reported.empty()) Rearm(PathOf(file));
        state.seenFailed = o.failed;
        state.seenWritten = o.written;
    }
}

template <class Record>
void Write(const Record& record) {
    const SaveLoad::File file = FileOf(record);
    Writer().Submit(static_cast<int>(file), PathOf(file), SaveFormat::Encode(record));
}

template <class Record>
void Save(const Record& record) {
    TakeInOutcomes();
    FileState& state = StateOf(FileOf(record));
    ++state.saves;
    if (!state.leftAlone) return Write(record);
    ++state.withheld;
    const std::string path = PathOf(FileOf(record));
    ReportOnce(path, "Save file '" + path + "' was left as it is at start-up; changes to it are not saved");
}

// --- loading ---------------------------------------------------------------------

// Moves the file to the first free name of <path><suffix>, <path><suffix>.1, …;
// the name it took, or "" when it could not be moved.
std::string SetAside(const std::string& path, const std::string& suffix) {
    for (int n = 0; n < kMaxCopies; ++n) {
        const std::string aside = path + suffix + (n ? "." + std::to_string(n) : "");
        if (SaveDisk::Exists(aside)) continue;
        return SaveDisk::Rename(path, aside) ? aside : std::string();
    }
    return {};
}

enum class Loaded { Yes, UseDefaults, LeftAlone };

// The file stays as it is and the game runs with the defaults in memory.
Loaded LeaveAlone(SaveLoad::File file, const std::string& path, const std::string& why) {
    StateOf(file).leftAlone = true;
    engine::Log::Warning("Save file '" + path + "' " + why +
                         "; it is left as it is, and the game runs with the defaults and does not save it");
    return Loaded::LeftAlone;
}

// A file this build cannot use goes aside before the defaults take its
// place; one that cannot go aside is never written over.
Loaded ReplaceWithDefaults(SaveLoad::File file, const std::string& path, const std::string& suffix,
                           const std::string& why) {
    const std::string aside = SetAside(path, suffix);
    if (aside.empty()) return LeaveAlone(file, path, why + " and cannot be set aside");
    engine::Log::Warning("Save file '" + path + "' " + why + "; kept as '" + aside + "', defaults written");
    return Loaded::UseDefaults;
}

template <class Record>
Loaded Load(Record& record, SaveLoad::File file, const std::string& path) {
    const engine::IoResult<SaveDisk::Bytes> read = SaveDisk::Read(path, kMaxFileBytes);
    const engine::IoErrorKind kind = read ? engine::IoErrorKind::Failed : read.kind();
    if (!read && kind == engine::IoErrorKind::NotFound) return Loaded::UseDefaults;
    // Too large to be a save is damage; any other read error leaves an intact file be.
    if (!read && kind != engine::IoErrorKind::TooLarge)
        return LeaveAlone(file, path, "cannot be opened (" + read.error().message + ")");
    std::string why = read ? std::string() : read.error().message;
    const DecodeResult result = read ? SaveFormat::Decode(*read, record, &why) : DecodeResult::Undecodable;
    if (result == DecodeResult::Loaded) return Loaded::Yes;
    // Another version is not migrated: like a damaged file, the defaults replace it.
    if (result == DecodeResult::OtherVersion)
        return ReplaceWithDefaults(file, path, ".other-version", "is of another version (" + why + ")");
    return ReplaceWithDefaults(file, path, ".corrupt", "cannot be read (" + why + ")");
}

template <class Record>
void LoadOrCreate(Record& record) {
    const SaveLoad::File file = FileOf(record);
    if (Load(record, file, PathOf(file)) == Loaded::UseDefaults) Write(record);
}

}  // namespace

// --- SaveLoad --------------------------------------------------------------------

void SaveLoad::Init() {
    Writer().Flush();  // nothing handed over earlier may land after the files are read
    const std::string dir = DirPath();
    if (!SaveDisk::MakeFolder(dir)) {
        State().folderFailed = true;
        ReportOnce(dir, "Cannot create the save folder '" + dir + "'; the game goes on without saving");
    }
    Held& held = Records();
    LoadOrCreate(held.inventory);
    LoadOrCreate(held.progress);
    LoadOrCreate(held.settings);
    Flush();
    if (engine::World::HasCurrent()) engine::World::Current().GetSystem<SaveFlushSystem>();
}

bool SaveLoad::Flush() {
    const bool durable = Writer().Flush();
    TakeInOutcomes();
    return durable;
}

void SaveLoad::SaveProgress(const GameKit::ProgressData& data) { Save(data); }
void SaveLoad::SaveInventory(const GameKit::InventoryData& data) { Save(data); }
void SaveLoad::SaveSettings(const GameKit::SettingsData& data) { Save(data); }

SaveLoad::FileStats SaveLoad::Stats(File file) {
    const FileState& state = StateOf(file);
    const SaveWriter::Outcomes o = Writer().OutcomesOf(static_cast<int>(file));
    return {state.saves, o.written, o.failed, state.withheld};
}

int SaveLoad::SaveErrors() {
    std::uint64_t errors = State().folderFailed ? 1 : 0;
    for (const File file : {File::Inventory, File::Progress, File::Settings}) {
        const FileStats stats = Stats(file);
        errors += stats.failed + stats.withheld;
    }
    return static_cast<int>(std::min<std::uint64_t>(errors, 0x7FFFFFFF));
}

bool SaveLoad::SavesFailing() {
    std::uint64_t written = 0;
    for (const File file : {File::Inventory, File::Progress, File::Settings}) {
        const SaveWriter::Outcomes o = Writer().OutcomesOf(static_cast<int>(file));
        if (StateOf(file).leftAlone || o.lastWriteFailed) return true;
        written += o.written;
    }
    return State().folderFailed && written == 0;
}

void SaveLoad::SetWrittenHook(std::function<void(File, std::span<const std::uint8_t>)> hook) {
    if (!hook) return Writer().SetWrittenHook(nullptr);
    Writer().SetWrittenHook([hook = std::move(hook)](int file, const SaveWriter::Bytes& bytes) {
        hook(static_cast<File>(file), bytes);
    });
}

const GameKit::ProgressData& SaveLoad::ProgressData() { return Records().progress; }
const GameKit::InventoryData& SaveLoad::InventoryData() { return Records().inventory; }
const GameKit::SettingsData& SaveLoad::SettingsData() { return Records().settings; }

std::string SaveLoad::DirPath() { return engine::Platform::PersistentDataPath() + "/save"; }
std::string SaveLoad::ProgressPath() { return DirPath() + "/progress.dat"; }
std::string SaveLoad::InventoryPath() { return DirPath() + "/inventory.dat"; }
std::string SaveLoad::SettingsPath() { return DirPath() + "/settings.dat"; }

void SaveLoad::ResetForTests() {
    Writer().ResetOutcomes();
    Records() = Held{};
    State() = Policy{};
}

}  // namespace Oskvane::GameKit
