#include "kit/progress/SaveFormat.h"

#include <deque>
#include <functional>
#include <unordered_map>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

// Sections: names of the stream · the collections' platform sizes · encoding
// · decoding · the three records.

namespace Oskvane::GameKit {

namespace {

namespace nrbf = engine::nrbf;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;

// --- names of the stream ------------------------------------------------------

constexpr std::int32_t kLibraryId = 2;
constexpr const char* kLibraryName = "Harrowmere, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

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

nrbf::MemberInfo Int32Member(const char* name) { return {name, TypeInfo::Of(PrimitiveType::Int32)}; }

nrbf::ClassInfo SystemClass(const char* name, std::vector<nrbf::MemberInfo> members) {
    return {name, std::move(members), 0, true};
}

TypeInfo StoredType(FieldType type) {
    switch (type) {
        case FieldType::Int32: return TypeInfo::Of(PrimitiveType::Int32);
        case FieldType::Boolean: return TypeInfo::Of(PrimitiveType::Boolean);
        case FieldType::LocalDateTime: return TypeInfo::Of(PrimitiveType::DateTime);
        case FieldType::StringOrNull: return TypeInfo::Of(BinaryType::String);
        case FieldType::IntStringMap: return TypeInfo::SystemClass(kDictionaryType);
        case FieldType::StringList: return TypeInfo::SystemClass(kListType);
    }
    return {};
}

// The record's class record, from its table; built once per record type.
template <class Record>
const nrbf::ClassInfo& RecordClass() {
    static const nrbf::ClassInfo cls = [] {
        const RecordSchema<Record>& schema = Record::Schema();
        nrbf::ClassInfo info{schema.className, {}, kLibraryId, false};
        for (const Field<Record>& f : schema.fields) info.members.push_back({f.name, StoredType(f.type)});
        return info;
    }();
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

// --- the collections' platform sizes --------------------------------------------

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

// --- encoding ---------------------------------------------------------------------

// The writer's plan of objects, as the platform's: ids in the order the
// objects are first met, from 3 (after the record and its library); an object
// met as a member is written after the record, in the order it was met
// (first in, first out). Equal strings are one object, written once and
// referenced afterwards, as the platform does for the interned literals the
// game stores.
class ObjectPlan {
public:
    explicit ObjectPlan(nrbf::Writer& w) : w_(w) {}

    std::int32_t Next() { return next_++; }
    void String(const std::string& text) {
        const auto it = strings_.find(text);
        if (it != strings_.end()) {
            w_.MemberReference(it->second);
            return;
        }
        const std::int32_t id = Next();
        strings_.emplace(text, id);
        w_.ObjectString(id, text);
    }
    // A member that refers to an object written later by `write(id)`.
    void Refer(std::function<void(std::int32_t)> write) {
        const std::int32_t id = Next();
        w_.MemberReference(id);
        later_.push_back([id, write = std::move(write)] { write(id); });
    }
    void Later(std::function<void()> write) { later_.push_back(std::move(write)); }
    void WriteLater() {
        while (!later_.empty()) {
            const std::function<void()> write = std::move(later_.front());
            later_.pop_front();
            write();
        }
    }

private:
    nrbf::Writer& w_;
    std::int32_t next_ = 3;
    std::unordered_map<std::string, std::int32_t> strings_;
    std::deque<std::function<void()>> later_;
};

// The dictionary's pairs, in key order. They are structs: written inline
// under negative ids, the first one with the metadata the others point at.
void WritePairs(nrbf::Writer& w, ObjectPlan& plan, std::int32_t id, const std::map<int, std::string>& map) {
    const std::int32_t length[] = {static_cast<std::int32_t>(map.size())};
    w.BinaryArray(id, nrbf::BinaryArrayType::Single, length, {}, TypeInfo::SystemClass(kPairType));
    std::int32_t firstPairId = 0;
    for (const auto& [key, value] : map) {
        const std::int32_t pairId = -plan.Next();
        if (firstPairId == 0) {
            firstPairId = pairId;
            w.Class(pairId, PairClass());
        } else {
            w.ClassWithId(pairId, firstPairId);
        }
        w.Int32(key);
        plan.String(value);
    }
}

// The platform's Dictionary<int, string>: modification count, comparer,
// bucket count, then its pairs as an array of structs.
void WriteDictionary(nrbf::Writer& w, ObjectPlan& plan, std::int32_t id, const std::map<int, std::string>& map) {
    const auto count = static_cast<std::int32_t>(map.size());
    w.Class(id, DictionaryClass(count > 0));
    w.Int32(count);  // modification count of a dictionary filled one entry at a time
    const std::int32_t comparerId = plan.Next();
    w.MemberReference(comparerId);
    w.Int32(HashSizeFor(map.size()));
    const std::int32_t pairsId = count > 0 ? plan.Next() : 0;
    if (count > 0) w.MemberReference(pairsId);

    plan.Later([&w, comparerId] { w.Class(comparerId, ComparerClass()); });
    if (count > 0) plan.Later([&w, &plan, &map, pairsId] { WritePairs(w, plan, pairsId, map); });
}

// The platform's List<string>: item array (grown as the platform grows it),
// item count, modification count.
void WriteList(nrbf::Writer& w, ObjectPlan& plan, std::int32_t id, const std::vector<std::string>& items) {
    const auto size = static_cast<std::int32_t>(items.size());
    const std::int32_t capacity = ListCapacityFor(items.size());
    w.Class(id, ListClass());
    const std::int32_t itemsId = plan.Next();
    w.MemberReference(itemsId);
    w.Int32(size);
    w.Int32(size);  // modification count of a list filled one item at a time
    plan.Later([&w, &plan, &items, itemsId, size, capacity] {
        w.ArraySingleString(itemsId, capacity);
        for (const auto& item : items) plan.String(item);
        w.Null(capacity - size);
    });
}

template <class Record>
void WriteField(nrbf::Writer& w, ObjectPlan& plan, const Field<Record>& f, const Record& r) {
    switch (f.type) {
        case FieldType::Int32: w.Int32(r.*std::get<int Record::*>(f.member)); return;
        case FieldType::Boolean: w.Boolean(r.*std::get<bool Record::*>(f.member)); return;
        case FieldType::LocalDateTime:
            w.DateTime(r.*std::get<std::int64_t Record::*>(f.member), nrbf::DateTimeKind::Local);
            return;
        case FieldType::StringOrNull:
            if (const auto& text = r.*std::get<std::optional<std::string> Record::*>(f.member))
                plan.String(*text);
            else
                w.Null();
            return;
        case FieldType::IntStringMap: {
            const auto& map = r.*std::get<std::map<int, std::string> Record::*>(f.member);
            plan.Refer([&w, &plan, &map](std::int32_t id) { WriteDictionary(w, plan, id, map); });
            return;
        }
        case FieldType::StringList: {
            const auto& list = r.*std::get<std::vector<std::string> Record::*>(f.member);
            plan.Refer([&w, &plan, &list](std::int32_t id) { WriteList(w, plan, id, list); });
            return;
        }
    }
}

// --- decoding ---------------------------------------------------------------------

// A read stream and the first reason it is not a whole record.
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

    // The member's primitive value, when it is of type `type`.
    const nrbf::Value* Primitive(const nrbf::Node& node, const char* name, PrimitiveType type) {
        const nrbf::Value* v = Member(node, name);
        if (v && !v->Is(type))
            return Fail(std::string("member ") + name + (type == PrimitiveType::Int32 ? " is not an " : " is not a ") +
                        nrbf::ToString(type)),
                   nullptr;
        return v;
    }

    std::int32_t Int32(const nrbf::Node& node, const char* name) {
        const nrbf::Value* v = Primitive(node, name, PrimitiveType::Int32);
        return v ? static_cast<std::int32_t>(v->AsInt()) : 0;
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

// A null dictionary value reads as "".
bool ReadDictionary(Decoder& d, const nrbf::Node& root, const char* name, std::map<int, std::string>& out) {
    out.clear();
    const nrbf::Node* dict = d.Object(d.Member(root, name), nrbf::NodeKind::Class, name);
    if (!dict) return false;
    if (!d.Doc().ClassOf(*dict).name.starts_with("System.Collections.Generic.Dictionary`2"))
        return d.Fail(std::string(name) + " is not a dictionary");
    if (d.Doc().ClassOf(*dict).MemberIndex("KeyValuePairs") < 0) return true;  // never filled
    const nrbf::Node* pairs = d.Object(d.Member(*dict, "KeyValuePairs"), nrbf::NodeKind::Array, "KeyValuePairs");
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

// A null list item reads as "".
bool ReadList(Decoder& d, const nrbf::Node& root, const char* name, std::vector<std::string>& out) {
    out.clear();
    const nrbf::Node* list = d.Object(d.Member(root, name), nrbf::NodeKind::Class, name);
    if (!list) return false;
    if (!d.Doc().ClassOf(*list).name.starts_with("System.Collections.Generic.List`1"))
        return d.Fail(std::string(name) + " is not a list");
    const std::int32_t size = d.Int32(*list, "_size");
    const nrbf::Node* items = d.Object(d.Member(*list, "_items"), nrbf::NodeKind::Array, "_items");
    if (!items) return false;
    if (size < 0 || static_cast<size_t>(size) > items->values.size()) return d.Fail("list size beyond its items");
    for (std::int32_t i = 0; i < size; ++i) {
        const std::string* text = nullptr;
        if (!d.StringOrNull(items->values[static_cast<size_t>(i)], text, "a list item")) return false;
        out.push_back(text ? *text : std::string());
    }
    return true;
}

template <class Record>
bool ReadField(Decoder& d, const nrbf::Node& root, const Field<Record>& f, Record& r) {
    switch (f.type) {
        case FieldType::Int32: r.*std::get<int Record::*>(f.member) = d.Int32(root, f.name); break;
        case FieldType::Boolean:
            if (const nrbf::Value* v = d.Primitive(root, f.name, PrimitiveType::Boolean))
                r.*std::get<bool Record::*>(f.member) = v->AsBool();
            break;
        case FieldType::LocalDateTime:
            if (const nrbf::Value* v = d.Primitive(root, f.name, PrimitiveType::DateTime))
                r.*std::get<std::int64_t Record::*>(f.member) = v->AsTicks();
            break;
        case FieldType::StringOrNull: {
            const nrbf::Value* v = d.Member(root, f.name);
            const std::string* text = nullptr;
            if (!v || !d.StringOrNull(*v, text, f.name)) return false;
            auto& field = r.*std::get<std::optional<std::string> Record::*>(f.member);
            if (text) field = *text; else field.reset();
            break;
        }
        case FieldType::IntStringMap:
            return ReadDictionary(d, root, f.name, r.*std::get<std::map<int, std::string> Record::*>(f.member));
        case FieldType::StringList:
            return ReadList(d, root, f.name, r.*std::get<std::vector<std::string> Record::*>(f.member));
    }
    return d.Ok();
}

}  // namespace

// --- the three records ------------------------------------------------------------

// Header, library and the record's class record: the same bytes for every
// record of a type, so they are encoded once.
template <class Record>
const SaveFormat::Bytes& HeadOf() {
    static const SaveFormat::Bytes head = [] {
        nrbf::Writer w;
        w.Header(1);
        w.Library(kLibraryId, kLibraryName);
        w.Class(1, RecordClass<Record>());
        return w.Take();
    }();
    return head;
}

template <ISaveable Record>
SaveFormat::Bytes SaveFormat::Encode(const Record& record) {
    nrbf::Writer w;
    const Bytes& head = HeadOf<Record>();
    w.Reserve(head.size() + 64);
    w.Append(head);
    ObjectPlan plan(w);
    for (const Field<Record>& f : Record::Schema().fields) WriteField(w, plan, f, record);
    plan.WriteLater();
    w.MessageEnd();
    return w.Take();
}

template <ISaveable Record>
SaveFormat::DecodeResult SaveFormat::Decode(std::span<const std::uint8_t> bytes, Record& out, std::string* error) {
    Decoder d(bytes, error);
    const RecordSchema<Record>& schema = Record::Schema();
    const nrbf::Node* root = d.Root(schema.className);
    if (!root) return DecodeResult::Undecodable;
    // The version decides first: a file of another version is not read further.
    const std::int32_t version = d.Int32(*root, schema.fields.front().name);
    if (!d.Ok()) return DecodeResult::Undecodable;
    if (version != Record::globalVersion) {
        d.Fail("version " + std::to_string(version) + ", expected " + std::to_string(Record::globalVersion));
        return DecodeResult::OtherVersion;
    }
    Record record;
    for (const Field<Record>& f : schema.fields)
        if (!ReadField(d, *root, f, record)) return DecodeResult::Undecodable;
    out = std::move(record);
    return DecodeResult::Loaded;
}

template SaveFormat::Bytes SaveFormat::Encode(const ProgressData&);
template SaveFormat::Bytes SaveFormat::Encode(const SettingsData&);
template SaveFormat::Bytes SaveFormat::Encode(const InventoryData&);
template SaveFormat::DecodeResult SaveFormat::Decode(std::span<const std::uint8_t>, ProgressData&, std::string*);
template SaveFormat::DecodeResult SaveFormat::Decode(std::span<const std::uint8_t>, SettingsData&, std::string*);
template SaveFormat::DecodeResult SaveFormat::Decode(std::span<const std::uint8_t>, InventoryData&, std::string*);

}  // namespace Oskvane::GameKit
