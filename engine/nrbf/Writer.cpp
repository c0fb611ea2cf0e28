/*
 * Encodes each record by appending to one growing byte buffer. Every record method writes its type
 * byte first and then its fields in stream order, through a few shared encoders for integers,
 * strings, type details and primitives. The array and class methods write only the leading record:
 * the caller must follow it with exactly the promised number of elements or member values. Nothing
 * is checked for ids, order or completeness.
 */
#include "engine/nrbf/Writer.h"

namespace engine::nrbf {

// Emits the low byte first by shifting, so the host's byte order does not matter: Le(0x0102, 2)
// gives 02 01. Bits above `bytes` are dropped.
void Writer::Le(std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The prefix counts bytes, not characters, in groups of seven bits, lowest first, with the high
// bit set while more follow. A length of 300 becomes AC 02. The loop runs at least once, so an
// empty text still writes its single zero byte.
void Writer::String(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length) b |= 0x80;
        Byte(b);
    } while (length);
    out_.insert(out_.end(), text.begin(), text.end());
}

void Writer::Header(std::int32_t rootId, std::int32_t headerId) {
    Record(RecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(headerId);
    // The format version, major 1 and minor 0.
    Int32(1);
    Int32(0);
}

void Writer::Library(std::int32_t id, std::string_view name) {
    Record(RecordType::BinaryLibrary);
    Int32(id);
    String(name);
}

// Writes only what the type byte leaves open. String, Object and arrays of either are complete
// without it, so they add nothing.
void Writer::TypeInfoOf(const TypeInfo& info) {
    switch (info.type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(info.primitive)); break;
        case BinaryType::SystemClass: String(info.className); break;
        case BinaryType::Class:
            String(info.className);
            Int32(info.libraryId);
            break;
        default: break;
    }
}

void Writer::Class(std::int32_t id, const ClassInfo& cls) {
    Record(cls.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    Int32(id);
    String(cls.name);
    Int32(static_cast<std::int32_t>(cls.members.size()));
    // Three separate passes, because the format groups all names, then all type bytes, then all
    // type details. An Int32 and a String member give both names, then 00 01, then a single 08 for
    // the Int32.
    for (const auto& m : cls.members) String(m.name);
    for (const auto& m : cls.members) Byte(static_cast<std::uint8_t>(m.type.type));
    for (const auto& m : cls.members) TypeInfoOf(m.type);
    if (!cls.system) Int32(cls.libraryId);
}

// `metadataId` is the id of an earlier object whose class record listed the members; the values
// that follow must match that list.
void Writer::ClassWithId(std::int32_t id, std::int32_t metadataId) {
    Record(RecordType::ClassWithId);
    Int32(id);
    Int32(metadataId);
}

void Writer::ObjectString(std::int32_t id, std::string_view text) {
    Record(RecordType::BinaryObjectString);
    Int32(id);
    String(text);
}

void Writer::MemberReference(std::int32_t id) {
    Record(RecordType::MemberReference);
    Int32(id);
}

// A run of 255 still fits the one-byte count and takes two bytes in all; 256 needs the four-byte
// count and takes five. Zero or less writes nothing, so an empty run needs no test by the caller.
void Writer::Null(std::int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        Record(RecordType::ObjectNull);
    } else if (count < 256) {
        Record(RecordType::ObjectNullMultiple256);
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Record(RecordType::ObjectNullMultiple);
        Int32(count);
    }
}

void Writer::MemberPrimitiveTyped(const Value& value, std::string_view decimalText) {
    Record(RecordType::MemberPrimitiveTyped);
    Byte(static_cast<std::uint8_t>(value.type));
    Primitive(value, decimalText);
}

// The bits already hold the exact pattern, so signed, unsigned and floating types of one width
// share a case. A DateTime carries its kind along in the top two bits.
void Writer::Primitive(const Value& value, std::string_view decimalText) {
    switch (value.type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: Le(value.bits, 1); break;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: Le(value.bits, 2); break;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: Le(value.bits, 4); break;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: Le(value.bits, 8); break;
        // The text comes from the argument alone; value.index is not followed, since the writer
        // has no Document.
        case PrimitiveType::Decimal: String(decimalText); break;
        // A character goes out as one to four UTF-8 bytes with no length prefix, as the first byte
        // tells how many follow. U+20AC becomes E2 82 AC.
        case PrimitiveType::Char: {
            const auto c = static_cast<std::uint32_t>(value.bits);
            if (c < 0x80) {
                Byte(static_cast<std::uint8_t>(c));
            } else if (c < 0x800) {
                Byte(static_cast<std::uint8_t>(0xC0 | (c >> 6)));
                Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
            } else if (c < 0x10000) {
                Byte(static_cast<std::uint8_t>(0xE0 | (c >> 12)));
                Byte(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
                Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
            } else {
                Byte(static_cast<std::uint8_t>(0xF0 | (c >> 18)));
                Byte(static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F)));
                Byte(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F)));
                Byte(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
            }
            break;
        }
        default: break;  // Null and String have no inline form
    }
}

void Writer::ArraySinglePrimitive(std::int32_t id, std::int32_t length, PrimitiveType type) {
    Record(RecordType::ArraySinglePrimitive);
    Int32(id);
    Int32(length);
    Byte(static_cast<std::uint8_t>(type));
}

// The elements follow as records, and one Null(n) stands for n of them.
void Writer::ArraySingleObject(std::int32_t id, std::int32_t length) {
    Record(RecordType::ArraySingleObject);
    Int32(id);
    Int32(length);
}

void Writer::ArraySingleString(std::int32_t id, std::int32_t length) {
    Record(RecordType::ArraySingleString);
    Int32(id);
    Int32(length);
}

void Writer::BinaryArray(std::int32_t id, BinaryArrayType type, std::span<const std::int32_t> lengths,
                         std::span<const std::int32_t> lowerBounds, const TypeInfo& element) {
    Record(RecordType::BinaryArray);
    Int32(id);
    Byte(static_cast<std::uint8_t>(type));
    Int32(static_cast<std::int32_t>(lengths.size()));
    for (const auto len : lengths) Int32(len);
    // Relies on the three offset kinds being numbered last (3 to 5). Only they carry lower bounds,
    // one per dimension, with 0 for those the caller left out.
    if (type >= BinaryArrayType::SingleOffset)
        for (size_t i = 0; i < lengths.size(); ++i) Int32(i < lowerBounds.size() ? lowerBounds[i] : 0);
    Byte(static_cast<std::uint8_t>(element.type));
    TypeInfoOf(element);
}

void Writer::MessageEnd() { Record(RecordType::MessageEnd); }

void Writer::Int32(std::int32_t v) { Le(static_cast<std::uint32_t>(v), 4); }
void Writer::Boolean(bool v) { Byte(v ? 1 : 0); }
void Writer::DateTime(std::int64_t ticks, DateTimeKind kind) { Primitive(Value::DateTime(ticks, kind)); }

}  // namespace engine::nrbf
