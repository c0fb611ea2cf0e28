#include "kit/progress/SaveLoad.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "kit/progress/SaveDisk.h"
#include "kit/progress/SaveFlushSystem.h"
#include "kit/progress/SaveFormat.h"
#include "kit/progress/SaveJournal.h"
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
    // Saves held by the open Together scopes, the newest per file.
    int togetherDepth = 0;
    std::optional<SaveWriter::Bytes> held[3];
    // The journal a start found: the bytes it holds per file, loaded in
    // place of the files' and written again.
    std::optional<SaveWriter::Bytes> journaled[3];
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

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }
std::string JournalPathFor(const std::string& savePath) { return FolderOf(savePath) + "/" + SaveJournal::kFileName; }

// The save files' names, in File order: the only names a journal may hold.
const std::array<std::string, 3>& FileNames() {
    static const std::array<std::string, 3> names{"inventory.dat", "progress.dat", "settings.dat"};
    return names;
}

SaveWriter::Journal JournalOnDisk() {
    return {
        [](const std::vector<SaveWriter::Entry>& entries) {
            std::vector<SaveJournal::Entry> journal;
            for (const SaveWriter::Entry& e : entries) journal.push_back({NameOf(e.path), e.bytes});
            return SaveDisk::WriteAtomic(JournalPathFor(entries.front().path), SaveJournal::Encode(journal));
        },
        [](const std::vector<SaveWriter::Entry>& entries) { return SaveDisk::Remove(JournalPathFor(entries.front().path)); },
    };
}

// Lives until the process exits, and flushes then.
SaveWriter& Writer() {
    static SaveWriter writer(
        3, [](const std::string& path, const SaveWriter::Bytes& bytes) { return SaveDisk::WriteAtomic(path, bytes); },
        JournalOnDisk());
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

// Hands the records kept per file to the writer, and empties the slots: one
// record alone, several (or any, `together`) as one change.
void HandOver(std::optional<SaveWriter::Bytes> (&kept)[3], bool together = false) {
    std::vector<SaveWriter::Entry> entries;
    for (int i = 0; i < 3; ++i)
        if (std::optional<SaveWriter::Bytes>& bytes = kept[i]) {
            entries.push_back({i, PathOf(static_cast<SaveLoad::File>(i)), std::move(*bytes)});
            bytes.reset();
        }
    if (entries.size() == 1 && !together) return Writer().Submit(entries[0].file, entries[0].path, std::move(entries[0].bytes));
    if (!entries.empty()) Writer().SubmitTogether(std::move(entries));
}

template <class Record>
void Save(const Record& record) {
    TakeInOutcomes();
    FileState& state = StateOf(FileOf(record));
    ++state.saves;
    if (!state.leftAlone && State().togetherDepth > 0) {
        State().held[static_cast<int>(FileOf(record))] = SaveFormat::Encode(record);
        return;
    }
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

// The journal's bytes for the file, when they hold a record of this build.
template <class Record>
bool LoadJournaled(Record& record, SaveLoad::File file) {
    const std::optional<SaveWriter::Bytes>& bytes = State().journaled[static_cast<int>(file)];
    std::string why;
    if (bytes && SaveFormat::Decode(*bytes, record, &why) == DecodeResult::Loaded && OutOfPlay(record).empty()) return true;
    if (bytes) engine::Log::Warning("The save journal's record for '" + PathOf(file) + "' is not one (" + why + "); the file loads as it is");
    State().journaled[static_cast<int>(file)].reset();
    return false;
}

template <class Record>
Loaded Load(Record& record, SaveLoad::File file, const std::string& path) {
    if (LoadJournaled(record, file)) return Loaded::Yes;
    const engine::IoResult<SaveDisk::Bytes> read = SaveDisk::Read(path, kMaxFileBytes);
    const engine::IoErrorKind kind = read ? engine::IoErrorKind::Failed : read.kind();
    if (!read && kind == engine::IoErrorKind::NotFound) return Loaded::UseDefaults;
    // Too large to be a save is damage; any other read error leaves an intact file be.
    if (!read && kind != engine::IoErrorKind::TooLarge)
        return LeaveAlone(file, path, "cannot be opened (" + read.error().message + ")");
    std::string why = read ? std::string() : read.error().message;
    // A copy, not a new record: a new progress record reads the clock, and a
    // replay counts every reading.
    const Record defaults = record;
    DecodeResult result = read ? SaveFormat::Decode(*read, record, &why) : DecodeResult::Undecodable;
    // A value no game in play can hold is damage like any other.
    if (result == DecodeResult::Loaded && !(why = OutOfPlay(record)).empty()) {
        record = defaults;
        result = DecodeResult::Undecodable;
    }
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

// A journal left by a kill inside a change: its records are newer than the
// files they name, so they load in place of them (LoadJournaled) and are
// written again, through the journal, once the start has loaded. One that is
// not a journal is set aside, and the files load as they are.
// True when there is one to complete.
bool ReadJournal(const std::string& dir) {
    const std::string path = dir + "/" + SaveJournal::kFileName;
    const engine::IoResult<SaveDisk::Bytes> read = SaveDisk::Read(path, kMaxFileBytes * 4);
    if (!read && read.kind() == engine::IoErrorKind::NotFound) return false;
    std::string why = read ? std::string() : read.error().message;
    const auto entries = read ? SaveJournal::Decode(*read, FileNames(), why) : std::nullopt;
    if (!entries) {
        const std::string aside = SetAside(path, ".corrupt");
        engine::Log::Warning("The save journal '" + path + "' cannot be read (" + why + "); " +
                             (aside.empty() ? "it is left as it is" : "kept as '" + aside + "'") + ", the files load as they are");
        return false;
    }
    for (const SaveJournal::Entry& e : *entries) {
        const auto at = std::find(FileNames().begin(), FileNames().end(), e.name) - FileNames().begin();
        State().journaled[static_cast<size_t>(at)] = e.bytes;
    }
    engine::Log::Info("The save journal '" + path + "' holds a change a kill interrupted; it is completed now");
    return true;
}

// The journal's records, loaded, go to the disk again as the change they
// were, and the journal with them; one with nothing usable left just goes.
void CompleteJournal(const std::string& dir) {
    const bool any = std::any_of(std::begin(State().journaled), std::end(State().journaled), [](const auto& b) { return b.has_value(); });
    if (any) return HandOver(State().journaled, true);
    if (const engine::IoStatus removed = SaveDisk::Remove(dir + "/" + SaveJournal::kFileName); !removed)
        engine::Log::Warning("Cannot remove the spent save journal in '" + dir + "': " + removed.error().message);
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
    const bool journal = ReadJournal(dir);
    Held& held = Records();
    LoadOrCreate(held.inventory);
    LoadOrCreate(held.progress);
    LoadOrCreate(held.settings);
    if (journal) CompleteJournal(dir);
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

SaveLoad::Together::Together() { ++State().togetherDepth; }

SaveLoad::Together::~Together() {
    if (--State().togetherDepth == 0) HandOver(State().held);
}

bool SaveLoad::LeftAlone(File file) { return StateOf(file).leftAlone; }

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
