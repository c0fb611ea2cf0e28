#pragma once
// Writes MS-NRBF records one by one. The caller lays out the stream (ids,
// order, which objects go inline and which by reference); the writer only
// encodes each record exactly, so a given call sequence always gives the same
// bytes. Member values follow their class record in member order: primitives
// with Primitive(), everything else as a record.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/nrbf/Types.h"

namespace engine::nrbf {

class Writer {
public:
    void Header(std::int32_t rootId, std::int32_t headerId = -1);
    void Library(std::int32_t id, std::string_view name);
    // ClassWithMembersAndTypes, or SystemClassWithMembersAndTypes when cls.system.
    void Class(std::int32_t id, const ClassInfo& cls);
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    void ObjectString(std::int32_t id, std::string_view text);
    void MemberReference(std::int32_t id);
    // ObjectNull, ObjectNullMultiple256 or ObjectNullMultiple, the shortest for `count`.
    void Null(std::int32_t count = 1);
    void MemberPrimitiveTyped(const Value& value, std::string_view decimalText = {});
    // A primitive value as it stands inline (class member or primitive array element).
    void Primitive(const Value& value, std::string_view decimalText = {});
    void ArraySinglePrimitive(std::int32_t id, std::int32_t length, PrimitiveType type);
    void ArraySingleObject(std::int32_t id, std::int32_t length);
    void ArraySingleString(std::int32_t id, std::int32_t length);
    void BinaryArray(std::int32_t id, BinaryArrayType type, std::span<const std::int32_t> lengths,
                     std::span<const std::int32_t> lowerBounds, const TypeInfo& element);
    void MessageEnd();

    // Inline primitives, the common cases.
    void Int32(std::int32_t v);
    void Boolean(bool v);
    void DateTime(std::int64_t ticks, DateTimeKind kind);

    void String(std::string_view text);  // length-prefixed UTF-8
    // Records encoded before, as they stand (a run that never changes, kept once).
    void Append(std::span<const std::uint8_t> encoded) { out_.insert(out_.end(), encoded.begin(), encoded.end()); }
    const std::vector<std::uint8_t>& Bytes() const { return out_; }
    std::vector<std::uint8_t> Take() { return std::move(out_); }
    void Reserve(size_t n) { out_.reserve(n); }

private:
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Record(RecordType t) { Byte(static_cast<std::uint8_t>(t)); }
    void Le(std::uint64_t v, int bytes);
    void TypeInfoOf(const TypeInfo& info);

    std::vector<std::uint8_t> out_;
};

}  // namespace engine::nrbf
