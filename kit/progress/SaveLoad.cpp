#include "kit/progress/SaveLoad.h"

#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"

namespace Oskvane::GameKit {

namespace {

namespace nrbf = engine::nrbf;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;

constexpr std::int32_t kLibraryId = 2;
constexpr const char* kLibraryName = "Harrowmere, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// A save file is well under a kilobyte; anything this large is not one of ours.
constexpr std::uint64_t kMaxFileBytes = 1u << 20;

#define HM_MSCORLIB "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
constexpr const char* kDictionaryType =
    "System.Collections.Generic.Dictionary`2[[System.Int32, " HM_MSCORLIB "],[System.String, " HM_MSCORLIB "]]";
constexpr const char* kComparerType = "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32, " HM_MSCORLIB "]]";
constexpr const char* kPairType =
    "System.Collections.Generic.KeyValuePair`2[[System.Int32, " HM_MSCORLIB "],[System.String, " HM_MSCORLIB "]]";
constexpr const char* kPairArrayType =
    "System.Collections.Generic.KeyValuePair`2[[System.Int32, " HM_MSCORLIB "],[System.String, " HM_MSCORLIB "]][]";
constexpr const char* kListType = "System.Collections.Generic.List`1[[System.String, " HM_MSCORLIB "]]";
#undef HM_MSCORLIB

constexpr const char* kProgressClass = "Oskvane.GameKit.GameController+ProgressData";
constexpr const char* kSettingsClass = "Oskvane.GameKit.Settings+SettingsData";
constexpr const char* kInventoryClass = "Harrowmere.Inventory+InventoryData";

nrbf::MemberInfo Int32Member(const char* name) { return {name, TypeInfo::Of(PrimitiveType::Int32)}; }

nrbf::ClassInfo GameClass(const char* name, std::vector<nrbf::MemberInfo> members) {
    return {name, std::move(members), kLibraryId, false};
}

nrbf::ClassInfo SystemClass(const char* name, std::vector<nrbf::MemberInfo> members) {
    return {name, std::move(members), 0, true};
}

const nrbf::ClassInfo& ProgressClass() {
    static const nrbf::ClassInfo cls = GameClass(
        kProgressClass, {Int32Member("<Version>k__BackingField"), Int32Member("<Level>k__BackingField"),
                         Int32Member("<Coins>k__BackingField"), Int32Member("<Damage>k__BackingField"),
                         Int32Member("<Income>k__BackingField"),
                         {"<ExitTime>k__BackingField", TypeInfo::Of(PrimitiveType::DateTime)},
                         {"<FirstLaunch>k__BackingField", TypeInfo::Of(PrimitiveType::Boolean)}});
    return cls;
}

const nrbf::ClassInfo& SettingsClass() {
    static const nrbf::ClassInfo cls =
        GameClass(kSettingsClass, {Int32Member("<Version>k__BackingField"),
                                   {"<Sounds>k__BackingField", TypeInfo::Of(PrimitiveType::Boolean)},
                                   {"<Vibration>k__BackingField", TypeInfo::Of(PrimitiveType::Boolean)},
                                   {"<LangCode>k__BackingField", TypeInfo::Of(BinaryType::String)}});
    return cls;
}

const nrbf::ClassInfo& InventoryClass() {
    static const nrbf::ClassInfo cls =
        GameClass(kInventoryClass, {Int32Member("version"), Int32Member("unlockedCells"), Int32Member("boughtSoldiers"),
                                    {"data", TypeInfo::SystemClass(kDictionaryType)},
                                    {"unlockedSoldiers", TypeInfo::SystemClass(kListType)}});
    return cls;
}

// An empty dictionary has no buckets, and the platform then leaves out the pairs.
const nrbf::ClassInfo& DictionaryClass(bool withPairs) {
    static const nrbf::ClassInfo full = SystemClass(
        kDictionaryType, {Int32Member("Version"), {"Comparer", TypeInfo::SystemClass(kComparerType)},
                          Int32Member("HashSize"), {"KeyValuePairs", TypeInfo::SystemClass(kPairArrayType)}});
    static const nrbf::ClassInfo empty = SystemClass(
        kDictionaryType, {Int32Member("Version"), {"Comparer", TypeInfo::SystemClass(kComparerType)},
                          Int32Member("HashSize")});
    return withPairs ? full : empty;
}

const nrbf::ClassInfo& ComparerClass() {
    static const nrbf::ClassInfo cls = SystemClass(kComparerType, {});
    return cls;
}

const nrbf::ClassInfo& PairClass() {
    static const nrbf::ClassInfo cls =
        SystemClass(kPairType, {Int32Member("key"), {"value", TypeInfo::Of(BinaryType::String)}});
    return cls;
}

const nrbf::ClassInfo& ListClass() {
    static const nrbf::ClassInfo cls = SystemClass(
        kListType, {{"_items", TypeInfo::Of(BinaryType::StringArray)}, Int32Member("_size"), Int32Member("_version")});
    return cls;
}

// The platform's hash-table sizes (its HashHelpers): the smallest listed prime
// at or above the request, past the list the next prime not of the form 101k+1.
bool IsPrime(std::int64_t n) {
    if (n % 2 == 0) return n == 2;
    for (std::int64_t d = 3; d * d <= n; d += 2)
        if (n % d == 0) return false;
    return true;
}

std::int32_t GetPrime(std::int64_t min) {
    static constexpr std::int32_t kPrimes[] = {
        3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
        131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
        1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
        12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
        108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
        968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    for (const std::int32_t p : kPrimes)
        if (p >= min) return p;
    for (std::int64_t i = min | 1; i < 0x7FFFFFFF; i += 2)
        if (IsPrime(i) && (i - 1) % 101 != 0) return static_cast<std::int32_t>(i);
    return static_cast<std::int32_t>(min);
}

// The bucket count of a dictionary that had `count` entries added one by one.
std::int32_t HashSizeFor(size_t count) {
    if (count == 0) return 0;
    std::int64_t size = GetPrime(0);
    for (size_t n = 0; n < count; ++n)
        if (static_cast<std::int64_t>(n) == size) size = GetPrime(2 * size);
    return static_cast<std::int32_t>(size);
}

// The item array's length of a list that had `count` items added one by one.
std::int32_t ListCapacityFor(size_t count) {
    if (count == 0) return 0;
    std::int64_t capacity = 4;
    while (capacity < static_cast<std::int64_t>(count)) capacity *= 2;
    return static_cast<std::int32_t>(capacity);
}

void BeginFile(nrbf::Writer& w, const nrbf::ClassInfo& cls) {
    w.Reserve(1024);
    w.Header(1);
    w.Library(kLibraryId, kLibraryName);
    w.Class(1, cls);
}

// Object ids in the order the objects are first met. Equal strings are one
// object, written once and referenced afterwards, as the platform does for
// the interned literals the game stores.
class IdPlan {
public:
    std::int32_t Next() { return next_++; }
    void String(nrbf::Writer& w, const std::string& text) {
        const auto it = strings_.find(text);
        if (it != strings_.end()) {
            w.MemberReference(it->second);
            return;
        }
        const std::int32_t id = Next();
        strings_.emplace(text, id);
        w.ObjectString(id, text);
    }

private:
    std::int32_t next_ = 3;
    std::unordered_map<std::string, std::int32_t> strings_;
};

// --- decoding -----------------------------------------------------------

class Decoder {
public:
    Decoder(std::span<const std::uint8_t> bytes, std::string* error) : error_(error) {
        nrbf::ReadLimits limits;
        limits.maxDepth = 16;
        limits.maxMemory = 4u << 20;
        result_ = nrbf::Read(bytes, limits);
        if (!result_.ok) Fail(result_.error);
    }

    const nrbf::Document& Doc() const { return result_.document; }
    bool Ok() const { return ok_; }

    bool Fail(const std::string& why) {
        if (ok_ && error_) *error_ = why;
        ok_ = false;
        return false;
    }

    // The root object, when it is an instance of `className`.
    const nrbf::Node* Root(const char* className) {
        if (!ok_) return nullptr;
        const nrbf::Node* root = Doc().Root();
        if (root->kind != nrbf::NodeKind::Class) return Fail("the root is not a class instance"), nullptr;
        if (Doc().ClassOf(*root).name != className)
            return Fail("holds a " + Doc().ClassOf(*root).name + ", not a " + className), nullptr;
        return root;
    }

    const nrbf::Value* Member(const nrbf::Node& node, const char* name) {
        const nrbf::Value* v = ok_ ? Doc().Member(node, name) : nullptr;
        if (!v && ok_) Fail(std::string("member ") + name + " is missing");
        return v;
    }

    std::int32_t Int32(const nrbf::Node& node, const char* name) {
        const nrbf::Value* v = Member(node, name);
        if (!v) return 0;
        if (!v->Is(PrimitiveType::Int32)) return Fail(std::string("member ") + name + " is not an Int32"), 0;
        return static_cast<std::int32_t>(v->AsInt());
    }

    bool Bool(const nrbf::Node& node, const char* name) {
        const nrbf::Value* v = Member(node, name);
        if (!v) return false;
        if (!v->Is(PrimitiveType::Boolean)) return Fail(std::string("member ") + name + " is not a Boolean");
        return v->AsBool();
    }

    std::int64_t DateTicks(const nrbf::Node& node, const char* name) {
        const nrbf::Value* v = Member(node, name);
        if (!v) return 0;
        if (!v->Is(PrimitiveType::DateTime)) return Fail(std::string("member ") + name + " is not a DateTime"), 0;
        return v->AsTicks();
    }

    // A string or null; false when the value is anything else.
    bool StringOrNull(const nrbf::Value& v, const std::string*& out, const char* what) {
        out = nullptr;
        if (v.IsNull()) return true;
        out = Doc().String(v);
        if (!out) return Fail(std::string(what) + " is not a string");
        return true;
    }

    const nrbf::Node* Object(const nrbf::Value* v, nrbf::NodeKind kind, const char* what) {
        const nrbf::Node* n = v ? Doc().Get(*v) : nullptr;
        if (ok_ && (!n || n->kind != kind)) return Fail(std::string(what) + " is missing or of the wrong kind"), nullptr;
        return ok_ ? n : nullptr;
    }

private:
    nrbf::ReadResult result_;
    std::string* error_;
    bool ok_ = true;
};

// The Version member decides between OtherVersion and going on.
template <class Record>
SaveLoad::DecodeResult VersionGate(Decoder& d, const nrbf::Node* root, const char* member, Record& out) {
    if (!root) return SaveLoad::DecodeResult::Undecodable;
    const std::int32_t version = d.Int32(*root, member);
    if (!d.Ok()) return SaveLoad::DecodeResult::Undecodable;
    if (version != out.GlobalVersion()) {
        d.Fail("version " + std::to_string(version) + ", expected " + std::to_string(out.GlobalVersion()));
        return SaveLoad::DecodeResult::OtherVersion;
    }
    return SaveLoad::DecodeResult::Loaded;
}

bool DecodeDictionary(Decoder& d, const nrbf::Node& dict, std::map<int, std::string>& out) {
    out.clear();
    if (!d.Doc().ClassOf(dict).name.starts_with("System.Collections.Generic.Dictionary`2"))
        return d.Fail("data is not a dictionary");
    if (d.Doc().ClassOf(dict).MemberIndex("KeyValuePairs") < 0) return true;  // never filled
    const nrbf::Node* pairs = d.Object(d.Member(dict, "KeyValuePairs"), nrbf::NodeKind::Array, "KeyValuePairs");
    if (!pairs) return false;
    if (pairs->lengths.size() != 1) return d.Fail("KeyValuePairs is not one-dimensional");
    for (const nrbf::Value& element : pairs->values) {
        const nrbf::Node* pair = d.Object(&element, nrbf::NodeKind::Class, "a key/value pair");
        if (!pair) return false;
        const std::int32_t key = d.Int32(*pair, "key");
        const nrbf::Value* value = d.Member(*pair, "value");
        const std::string* text = nullptr;
        if (!value || !d.StringOrNull(*value, text, "a dictionary value")) return false;
        if (!out.emplace(key, text ? *text : std::string()).second)
            return d.Fail("key " + std::to_string(key) + " appears twice");
    }
    return d.Ok();
}

bool DecodeList(Decoder& d, const nrbf::Node& list, std::vector<std::string>& out) {
    out.clear();
    if (!d.Doc().ClassOf(list).name.starts_with("System.Collections.Generic.List`1"))
        return d.Fail("unlockedSoldiers is not a list");
    const std::int32_t size = d.Int32(list, "_size");
    const nrbf::Node* items = d.Object(d.Member(list, "_items"), nrbf::NodeKind::Array, "_items");
    if (!items) return false;
    if (size < 0 || static_cast<size_t>(size) > items->values.size()) return d.Fail("list size beyond its items");
    for (std::int32_t i = 0; i < size; ++i) {
        const std::string* text = nullptr;
        if (!d.StringOrNull(items->values[static_cast<size_t>(i)], text, "a list item")) return false;
        out.push_back(text ? *text : std::string());
    }
    return true;
}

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
    Record copy;
    copy.Clone(record);
    const engine::IoStatus written = engine::Files::WriteAtomic(path, SaveLoad::Encode(copy));
    if (written) {
        Reported().erase(path);
        Reported().erase(FolderOf(path));
        return;
    }
    ReportFailure(path, "Cannot write save file '" + path + "': " + written.error().message +
                            "; the game goes on without saving it");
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
    const engine::IoResult<engine::Files::Bytes> bytes = engine::Files::ReadAll(path, kMaxFileBytes);
    if (!bytes && bytes.kind() == engine::IoErrorKind::NotFound) return false;
    Record decoded;
    std::string why = bytes ? std::string() : bytes.error().message;
    const auto result = bytes ? SaveLoad::Decode(*bytes, decoded, &why) : SaveLoad::DecodeResult::Undecodable;
    switch (result) {
        case SaveLoad::DecodeResult::Loaded: record.Clone(decoded); return true;
        case SaveLoad::DecodeResult::OtherVersion:
            if (!engine::Files::Remove(path)) ReportFailure(path, "Cannot delete save file '" + path + "' of another version");
            return false;
        case SaveLoad::DecodeResult::Undecodable: MoveAside(path, why); return false;
    }
    return false;
}

template <class Record>
void LoadOrCreate(Record& record, const std::string& path) {
    if (!Load(record, path)) Save(record, path);
}

}  // namespace

std::vector<std::uint8_t> SaveLoad::Encode(const GameKit::ProgressData& data) {
    nrbf::Writer w;
    BeginFile(w, ProgressClass());
    w.Int32(data.Version());
    w.Int32(data.Level());
    w.Int32(data.Coins());
    w.Int32(data.Damage());
    w.Int32(data.Income());
    w.DateTime(data.ExitTime(), nrbf::DateTimeKind::Local);
    w.Boolean(data.FirstLaunch());
    w.MessageEnd();
    return w.Take();
}

std::vector<std::uint8_t> SaveLoad::Encode(const GameKit::SettingsData& data) {
    nrbf::Writer w;
    BeginFile(w, SettingsClass());
    w.Int32(data.Version());
    w.Boolean(data.Sounds());
    w.Boolean(data.Vibration());
    if (data.HasLangCode())
        w.ObjectString(3, data.LangCode());
    else
        w.Null();
    w.MessageEnd();
    return w.Take();
}

std::vector<std::uint8_t> SaveLoad::Encode(const GameKit::InventoryData& data) {
    nrbf::Writer w;
    IdPlan ids;
    BeginFile(w, InventoryClass());
    const std::int32_t dictId = ids.Next();
    const std::int32_t listId = ids.Next();
    w.Int32(data.version);
    w.Int32(data.unlockedCells);
    w.Int32(data.boughtSoldiers);
    w.MemberReference(dictId);
    w.MemberReference(listId);

    // Objects follow in the order their ids were given out.
    const auto count = static_cast<std::int32_t>(data.data.size());
    w.Class(dictId, DictionaryClass(count > 0));
    const std::int32_t comparerId = ids.Next();
    w.Int32(count);  // modification count of a dictionary filled one entry at a time
    w.MemberReference(comparerId);
    w.Int32(HashSizeFor(data.data.size()));
    const std::int32_t pairsId = count > 0 ? ids.Next() : 0;
    if (count > 0) w.MemberReference(pairsId);

    const auto size = static_cast<std::int32_t>(data.unlockedSoldiers.size());
    const std::int32_t capacity = ListCapacityFor(data.unlockedSoldiers.size());
    w.Class(listId, ListClass());
    const std::int32_t itemsId = ids.Next();
    w.MemberReference(itemsId);
    w.Int32(size);
    w.Int32(size);  // modification count of a list filled one item at a time

    w.Class(comparerId, ComparerClass());

    if (count > 0) {
        const std::int32_t length[] = {count};
        w.BinaryArray(pairsId, nrbf::BinaryArrayType::Single, length, {}, TypeInfo::SystemClass(kPairType));
        // The pairs are structs: written inline under negative ids, the first
        // one with the metadata the others point at.
        std::int32_t firstPairId = 0;
        for (const auto& [key, value] : data.data) {
            const std::int32_t pairId = -ids.Next();
            if (firstPairId == 0) {
                firstPairId = pairId;
                w.Class(pairId, PairClass());
            } else {
                w.ClassWithId(pairId, firstPairId);
            }
            w.Int32(key);
            ids.String(w, value);
        }
    }

    w.ArraySingleString(itemsId, capacity);
    for (const auto& item : data.unlockedSoldiers) ids.String(w, item);
    w.Null(capacity - size);
    w.MessageEnd();
    return w.Take();
}

SaveLoad::DecodeResult SaveLoad::Decode(std::span<const std::uint8_t> bytes, GameKit::ProgressData& out,
                                        std::string* error) {
    Decoder d(bytes, error);
    const nrbf::Node* root = d.Root(kProgressClass);
    const auto gate = VersionGate(d, root, "<Version>k__BackingField", out);
    if (gate != DecodeResult::Loaded) return gate;
    GameKit::ProgressData p;
    p.SetVersion(out.GlobalVersion());
    p.SetLevel(d.Int32(*root, "<Level>k__BackingField"));
    p.SetCoins(d.Int32(*root, "<Coins>k__BackingField"));
    p.SetDamage(d.Int32(*root, "<Damage>k__BackingField"));
    p.SetIncome(d.Int32(*root, "<Income>k__BackingField"));
    p.SetExitTime(d.DateTicks(*root, "<ExitTime>k__BackingField"));
    p.SetFirstLaunch(d.Bool(*root, "<FirstLaunch>k__BackingField"));
    if (!d.Ok()) return DecodeResult::Undecodable;
    out.Clone(p);
    return DecodeResult::Loaded;
}

SaveLoad::DecodeResult SaveLoad::Decode(std::span<const std::uint8_t> bytes, GameKit::SettingsData& out,
                                        std::string* error) {
    Decoder d(bytes, error);
    const nrbf::Node* root = d.Root(kSettingsClass);
    const auto gate = VersionGate(d, root, "<Version>k__BackingField", out);
    if (gate != DecodeResult::Loaded) return gate;
    GameKit::SettingsData s;
    s.SetVersion(out.GlobalVersion());
    s.SetSounds(d.Bool(*root, "<Sounds>k__BackingField"));
    s.SetVibration(d.Bool(*root, "<Vibration>k__BackingField"));
    const nrbf::Value* lang = d.Member(*root, "<LangCode>k__BackingField");
    const std::string* text = nullptr;
    if (!lang || !d.StringOrNull(*lang, text, "LangCode")) return DecodeResult::Undecodable;
    if (text)
        s.SetLangCode(*text);
    else
        s.ClearLangCode();
    if (!d.Ok()) return DecodeResult::Undecodable;
    out.Clone(s);
    return DecodeResult::Loaded;
}

SaveLoad::DecodeResult SaveLoad::Decode(std::span<const std::uint8_t> bytes, GameKit::InventoryData& out,
                                        std::string* error) {
    Decoder d(bytes, error);
    const nrbf::Node* root = d.Root(kInventoryClass);
    const auto gate = VersionGate(d, root, "version", out);
    if (gate != DecodeResult::Loaded) return gate;
    GameKit::InventoryData inv;
    inv.version = out.GlobalVersion();
    inv.unlockedCells = d.Int32(*root, "unlockedCells");
    inv.boughtSoldiers = d.Int32(*root, "boughtSoldiers");
    const nrbf::Node* dict = d.Object(d.Member(*root, "data"), nrbf::NodeKind::Class, "data");
    const nrbf::Node* list = d.Object(d.Member(*root, "unlockedSoldiers"), nrbf::NodeKind::Class, "unlockedSoldiers");
    if (!dict || !list || !DecodeDictionary(d, *dict, inv.data) || !DecodeList(d, *list, inv.unlockedSoldiers))
        return DecodeResult::Undecodable;
    if (!d.Ok()) return DecodeResult::Undecodable;
    out.Clone(inv);
    return DecodeResult::Loaded;
}

void SaveLoad::Init() {
    const std::string dir = DirPath();
    if (!engine::Files::IsDirectory(dir) && !engine::Files::CreateDirectories(dir))
        ReportFailure(dir, "Cannot create the save folder '" + dir + "'; the game goes on without saving");
    Held& held = Records();
    LoadOrCreate(held.inventory, InventoryPath());
    LoadOrCreate(held.progress, ProgressPath());
    LoadOrCreate(held.settings, SettingsPath());
}

void SaveLoad::SaveProgress(const GameKit::ProgressData& data) { Save(data, ProgressPath()); }
void SaveLoad::SaveInventory(const GameKit::InventoryData& data) { Save(data, InventoryPath()); }
void SaveLoad::SaveSettings(const GameKit::SettingsData& data) { Save(data, SettingsPath()); }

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
}

}  // namespace Oskvane::GameKit
