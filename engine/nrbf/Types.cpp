/*
 * Implements the parts of the value model that are more than plain data: printable names for the
 * enums, the packing of primitives into a Value's 64 bits, and lookups in a Document. The Value
 * factories for primitives go through Prim, which stores the bit pattern, and the As readers undo
 * that packing. The Document lookups go from an id, a Value or a name to an object and return
 * pointers or views into the Document's own containers, so results must not be kept across changes
 * to it.
 */
#include "engine/nrbf/Types.h"

#include <cstring>

namespace engine::nrbf {

const char* ToString(RecordType type) {
    switch (type) {
        case RecordType::SerializedStreamHeader: return "SerializedStreamHeader";
        case RecordType::ClassWithId: return "ClassWithId";
        case RecordType::SystemClassWithMembers: return "SystemClassWithMembers";
        case RecordType::ClassWithMembers: return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes: return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes: return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString: return "BinaryObjectString";
        case RecordType::BinaryArray: return "BinaryArray";
        case RecordType::MemberPrimitiveTyped: return "MemberPrimitiveTyped";
        case RecordType::MemberReference: return "MemberReference";
        case RecordType::ObjectNull: return "ObjectNull";
        case RecordType::MessageEnd: return "MessageEnd";
        case RecordType::BinaryLibrary: return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256: return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple: return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive: return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject: return "ArraySingleObject";
        case RecordType::ArraySingleString: return "ArraySingleString";
    }
    // Reached when the number cast to the enum matches no enumerator. The switch has no default,
    // so compilers that warn about unhandled enumerators can report a newly added one.
    return "unknown record";
}

const char* ToString(BinaryType type) {
    switch (type) {
        case BinaryType::Primitive: return "Primitive";
        case BinaryType::String: return "String";
        case BinaryType::Object: return "Object";
        case BinaryType::SystemClass: return "SystemClass";
        case BinaryType::Class: return "Class";
        case BinaryType::ObjectArray: return "ObjectArray";
        case BinaryType::StringArray: return "StringArray";
        case BinaryType::PrimitiveArray: return "PrimitiveArray";
    }
    return "unknown binary type";
}

const char* ToString(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean: return "Boolean";
        case PrimitiveType::Byte: return "Byte";
        case PrimitiveType::Char: return "Char";
        case PrimitiveType::Decimal: return "Decimal";
        case PrimitiveType::Double: return "Double";
        case PrimitiveType::Int16: return "Int16";
        case PrimitiveType::Int32: return "Int32";
        case PrimitiveType::Int64: return "Int64";
        case PrimitiveType::SByte: return "SByte";
        case PrimitiveType::Single: return "Single";
        case PrimitiveType::TimeSpan: return "TimeSpan";
        case PrimitiveType::DateTime: return "DateTime";
        case PrimitiveType::UInt16: return "UInt16";
        case PrimitiveType::UInt32: return "UInt32";
        case PrimitiveType::UInt64: return "UInt64";
        case PrimitiveType::Null: return "Null";
        case PrimitiveType::String: return "String";
    }
    return "unknown primitive type";
}

// The numbers run from 1 to 18 with a gap at 4, so the range ends at UInt64 (16): Decimal (5)
// passes, while Null (17) and String (18) fail.
bool IsValuePrimitive(PrimitiveType type) {
    const auto t = static_cast<int>(type);
    return t >= 1 && t <= 16 && t != 4;
}

// Scans in declaration order with an exact, case-sensitive match, so the first of two equal names
// wins. The result also indexes Node::values, which keeps the same order.
int ClassInfo::MemberIndex(std::string_view member) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].name == member) return static_cast<int>(i);
    return -1;
}

namespace {
// Callers pass bits already zero-extended from the type's own width. `index` stays 0, which is why
// Decimal has no factory here: its text lives in Document::decimals.
Value Prim(PrimitiveType type, std::uint64_t bits) {
    Value v;
    v.kind = Value::Kind::Primitive;
    v.type = type;
    v.bits = bits;
    return v;
}
// The low 62 bits hold a DateTime's ticks; the two above them hold its DateTimeKind.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
}  // namespace

// The bits are stored zero-extended, so the sign is restored by narrowing to the type's width
// first. An Int16 of -2 is stored as 65534, and the cast to int16_t turns it back into -2. Other
// types are taken at full width, so a Byte of 200 stays 200.
std::int64_t Value::AsInt() const {
    switch (type) {
        case PrimitiveType::SByte: return static_cast<std::int8_t>(bits);
        case PrimitiveType::Int16: return static_cast<std::int16_t>(bits);
        case PrimitiveType::Int32: return static_cast<std::int32_t>(bits);
        default: return static_cast<std::int64_t>(bits);
    }
}

// Copies the bit pattern rather than converting the number. The type is not checked, so a Single
// read this way gives an unrelated value.
double Value::AsDouble() const {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

float Value::AsSingle() const {
    // Narrowing by value picks the low 32 bits whatever the host's byte order; copying four bytes
    // straight from `bits` would not.
    const auto b = static_cast<std::uint32_t>(bits);
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// A DateTime must shed its kind bits, or a Utc value would read 2^62 ticks too high. A TimeSpan
// uses all 64 bits and may be negative.
std::int64_t Value::AsTicks() const {
    if (type == PrimitiveType::DateTime) return static_cast<std::int64_t>(bits & kTicksMask);
    return static_cast<std::int64_t>(bits);
}

Value Value::Boolean(bool v) { return Prim(PrimitiveType::Boolean, v ? 1 : 0); }
Value Value::Byte(std::uint8_t v) { return Prim(PrimitiveType::Byte, v); }
// Going through uint8_t keeps the upper bits zero: -1 is stored as 0xFF, not as 64 set bits. Int16
// and Int32 do the same at their widths.
Value Value::SByte(std::int8_t v) { return Prim(PrimitiveType::SByte, static_cast<std::uint8_t>(v)); }
Value Value::Char(char32_t v) { return Prim(PrimitiveType::Char, v); }
Value Value::Int16(std::int16_t v) { return Prim(PrimitiveType::Int16, static_cast<std::uint16_t>(v)); }
Value Value::UInt16(std::uint16_t v) { return Prim(PrimitiveType::UInt16, v); }
Value Value::Int32(std::int32_t v) { return Prim(PrimitiveType::Int32, static_cast<std::uint32_t>(v)); }
Value Value::UInt32(std::uint32_t v) { return Prim(PrimitiveType::UInt32, v); }
Value Value::Int64(std::int64_t v) { return Prim(PrimitiveType::Int64, static_cast<std::uint64_t>(v)); }
Value Value::UInt64(std::uint64_t v) { return Prim(PrimitiveType::UInt64, v); }
Value Value::Single(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return Prim(PrimitiveType::Single, b);
}
Value Value::Double(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return Prim(PrimitiveType::Double, b);
}
Value Value::TimeSpan(std::int64_t ticks) { return Prim(PrimitiveType::TimeSpan, static_cast<std::uint64_t>(ticks)); }
// Masking the ticks keeps them out of the kind's bits. Utc (1) sets bit 62 and Local (2) sets bit
// 63, which AsDateKind shifts back down.
Value Value::DateTime(std::int64_t ticks, DateTimeKind kind) {
    return Prim(PrimitiveType::DateTime,
                (static_cast<std::uint64_t>(ticks) & kTicksMask) | (static_cast<std::uint64_t>(kind) << 62));
}
// `type` stays Null, so Is() is false for every primitive type. The index is not checked until Get
// uses it.
Value Value::NodeRef(std::uint32_t nodeIndex) {
    Value v;
    v.kind = Kind::Node;
    v.index = nodeIndex;
    return v;
}

// The index found is used without a range check, so nodeById may only hold positions that exist in
// `nodes`.
const Node* Document::Find(std::int32_t id) const {
    const auto it = nodeById.find(id);
    return it == nodeById.end() ? nullptr : &nodes[it->second];
}

const Node* Document::Get(const Value& value) const {
    if (!value.IsNode() || value.index >= nodes.size()) return nullptr;
    return &nodes[value.index];
}

// A null pointer means there is no such member; a member that is present but holds null gives a
// pointer to a Value whose IsNull() is true. `values` must have an entry for each member of the
// class.
const Value* Document::Member(const Node& node, std::string_view name) const {
    if (node.kind != NodeKind::Class) return nullptr;
    const int i = ClassOf(node).MemberIndex(name);
    return i < 0 ? nullptr : &node.values[static_cast<size_t>(i)];
}

const std::string* Document::String(const Value& value) const {
    const Node* n = Get(value);
    return n && n->kind == NodeKind::String ? &n->text : nullptr;
}

// For a Decimal, `index` counts into `decimals`, not `nodes`. The view borrows the Document's
// string; a wrong type or an index out of range gives an empty view.
std::string_view Document::DecimalText(const Value& value) const {
    if (!value.Is(PrimitiveType::Decimal) || value.index >= decimals.size()) return {};
    return decimals[value.index];
}

const std::string* Document::Library(std::int32_t id) const {
    const auto it = libraries.find(id);
    return it == libraries.end() ? nullptr : &it->second;
}

}  // namespace engine::nrbf
