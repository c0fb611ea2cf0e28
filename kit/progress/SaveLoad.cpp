#include "kit/progress/SaveLoad.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "kit/progress/SaveFormat.h"

namespace Oskvane::GameKit {

namespace {

using DecodeResult = SaveFormat::DecodeResult;

// A save file is well under a kilobyte; anything this large is not one of ours.
constexpr std::uint64_t kMaxFileBytes = 1u << 20;

// --- the files ------------------------------------------------------------

struct Held {
    GameKit::ProgressData progress;
    GameKit::InventoryData inventory;
    GameKit::SettingsData settings;
};

Held& Records() {
    static Held held;
    return held;
}

SaveLoad::FileStats& StatsOf(SaveLoad::File file) {
    static SaveLoad::FileStats stats[3];
    return stats[static_cast<int>(file)];
}

SaveLoad::File FileOf(const GameKit::ProgressData&) { return SaveLoad::File::Progress; }
SaveLoad::File FileOf(const GameKit::InventoryData&) { return SaveLoad::File::Inventory; }
SaveLoad::File FileOf(const GameKit::SettingsData&) { return SaveLoad::File::Settings; }

// Paths whose write failure has been logged; a success there re-arms it.
std::set<std::string>& Reported() {
    static std::set<std::string> reported;
    return reported;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

void ReportFailure(const std::string& path, const std::string& what) {
    auto& reported = Reported();
    if (reported.count(path) || reported.count(FolderOf(path))) return;
    reported.insert(path);
    engine::Log::Warning(what);
}

template <class Record>
void Save(const Record& record, const std::string& path) {
    SaveLoad::FileStats& stats = StatsOf(FileOf(record));
    const std::string failure = engine::Files::WriteAtomic(path, SaveFormat::Encode(record));
    ++(failure.empty() ? stats.written : stats.failed);
    if (failure.empty()) {
        Reported().erase(path);
        Reported().erase(FolderOf(path));
        return;
    }
    ReportFailure(path, "Cannot write save file '" + path + "': " + failure + "; the game goes on without saving it");
}

// Keeps an undecodable file for inspection instead of overwriting it.
void MoveAside(const std::string& path, const std::string& why) {
    const std::string aside = path + ".corrupt";
    if (engine::Files::Rename(path, aside))
        engine::Log::Warning("Save file '" + path + "' cannot be read (" + why + "); kept as '" + aside +
                             "', defaults written");
    else
        engine::Log::Warning("Save file '" + path + "' cannot be read (" + why + ") nor moved aside");
}

template <class Record>
bool Load(Record& record, const std::string& path) {
    if (!engine::Files::Exists(path)) return false;
    const auto bytes = engine::Files::ReadAll(path, kMaxFileBytes);
    Record decoded;
    std::string why = "cannot be read, or larger than " + std::to_string(kMaxFileBytes) + " bytes";
    const auto result = bytes ? SaveFormat::Decode(*bytes, decoded, &why) : DecodeResult::Undecodable;
    switch (result) {
        case DecodeResult::Loaded: record = std::move(decoded); return true;
        case DecodeResult::OtherVersion:
            if (!engine::Files::Remove(path)) ReportFailure(path, "Cannot delete save file '" + path + "' of another version");
            return false;
        case DecodeResult::Undecodable: MoveAside(path, why); return false;
    }
    return false;
}

template <class Record>
void LoadOrCreate(Record& record, const std::string& path) {
    if (!Load(record, path)) Save(record, path);
}

}  // namespace

void SaveLoad::Init() {
    const std::string dir = DirPath();
    if (!engine::Files::IsDirectory(dir) && !engine::Files::CreateDirectories(dir))
        ReportFailure(dir, "Cannot create the save folder '" + dir + "'; the game goes on without saving");
    Held& held = Records();
    LoadOrCreate(held.inventory, InventoryPath());
    LoadOrCreate(held.progress, ProgressPath());
    LoadOrCreate(held.settings, SettingsPath());
}

void SaveLoad::SaveProgress(const GameKit::ProgressData& data) {
    ++StatsOf(File::Progress).saves;
    Save(data, ProgressPath());
}
void SaveLoad::SaveInventory(const GameKit::InventoryData& data) {
    ++StatsOf(File::Inventory).saves;
    Save(data, InventoryPath());
}
void SaveLoad::SaveSettings(const GameKit::SettingsData& data) {
    ++StatsOf(File::Settings).saves;
    Save(data, SettingsPath());
}

SaveLoad::FileStats SaveLoad::Stats(File file) { return StatsOf(file); }

const GameKit::ProgressData& SaveLoad::ProgressData() { return Records().progress; }
const GameKit::InventoryData& SaveLoad::InventoryData() { return Records().inventory; }
const GameKit::SettingsData& SaveLoad::SettingsData() { return Records().settings; }

std::string SaveLoad::DirPath() { return engine::Platform::PersistentDataPath() + "/save"; }
std::string SaveLoad::ProgressPath() { return DirPath() + "/progress.dat"; }
std::string SaveLoad::InventoryPath() { return DirPath() + "/inventory.dat"; }
std::string SaveLoad::SettingsPath() { return DirPath() + "/settings.dat"; }

void SaveLoad::ResetForTests() {
    Records() = Held{};
    Reported().clear();
    for (const File file : {File::Inventory, File::Progress, File::Settings}) StatsOf(file) = {};
}

}  // namespace Oskvane::GameKit
