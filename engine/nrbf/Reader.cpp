/*
 * Decodes a .NET binary-formatter (NRBF) byte stream into a Document of nodes, classes, libraries
 * and decimals that refer to each other by index. Read hands the bytes to a Parser, which checks
 * the header, takes one record after another until MessageEnd and then ties up references by
 * object id. Nested objects are not read by recursion: a class or a non-primitive array pushes a
 * Frame, and the main loop fills the slots of the innermost frame until it is full. Sizes claimed
 * by the stream are checked against the bytes left or the memory budget before storage is
 * allocated for them. The first failure ends the parse, and its message carries the byte offset.
 */
#include "engine/nrbf/Reader.h"

#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>

namespace engine::nrbf {

namespace {

// Serves here as a bound only: NewNode and the decimal case of Primitive refuse to grow their
// lists far enough for a 32-bit index to reach this value.
constexpr std::uint32_t kUnresolved = std::numeric_limits<std::uint32_t>::max();

// The fewest bytes a primitive of this type takes in the stream.
size_t MinSize(PrimitiveType t) {
    // For the fixed-width types this is the exact size, and Primitive reads just that many bytes.
    // Elements divides by the result, so no case may return 0.
    switch (t) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 1;  // bool, bytes, UTF-8 char, length-prefixed decimal
    }
}

// Makes one pass over one stream, so an instance is good for a single Run. It keeps references to
// the limits and the document, which must both outlive it. After a failure the document may be
// half filled; Read throws it away.
class Parser {
public:
    Parser(std::span<const std::uint8_t> in, const ReadLimits& limits, Document& doc)
        : in_(in), limits_(limits), doc_(doc) {}

    bool Run();
    // Empty until the first failure; see Fail.
    std::string error;
    // Offset of the next unread byte, never beyond the end of the input because each advance
    // follows a Need check. Read reports it as bytesRead.
    size_t pos = 0;

private:
    // An object whose member values or elements are still being read.
    struct Frame {
        // Index into doc_.nodes, not a pointer, since nodes are appended while the frame is open.
        std::uint32_t node;
        // The slot to fill next; the frame is finished once it equals count.
        std::uint32_t next;
        std::uint32_t count;
    };
    // A slot that names its object by id. The target may come later in the stream, so the slot is
    // filled by Resolve at the end.
    struct PendingRef {
        std::uint32_t node;
        std::uint32_t slot;
        std::int32_t id;
    };

    size_t Left() const { return in_.size() - pos; }
    bool Fail(const std::string& what);
    bool Need(size_t n, const char* what);
    bool Charge(size_t bytes);

    bool U8(std::uint8_t& v);
    bool I32(std::int32_t& v);
    bool Count(std::int32_t& v, const char* what);  // non-negative
    bool Raw(void* out, size_t n);
    bool String(std::string& out);
    bool Utf8Char(char32_t& out);
    bool Primitive(PrimitiveType type, Value& out);
    bool PrimitiveTypeByte(PrimitiveType& out, bool allowNullOrString);
    bool TypeInfoOf(BinaryType type, TypeInfo& out);
    bool LibraryId(std::int32_t& id);

    bool Header();
    bool Library();
    bool NewNode(std::int32_t id, NodeKind kind, RecordType record, std::uint32_t& index);
    // Reads an object record whose type byte was just read; `out` points at it.
    bool ObjectRecord(RecordType type, Value& out);
    bool ClassRecord(RecordType type, Value& out);
    bool ArrayRecord(RecordType type, Value& out);
    bool Elements(std::uint32_t node, std::uint64_t count);
    bool FillNext();
    bool Push(std::uint32_t node, std::uint32_t count);
    bool Resolve();

    std::span<const std::uint8_t> in_;
    const ReadLimits& limits_;
    Document& doc_;
    // Running total of what Charge has granted. It only grows, and temporary storage is not given
    // back.
    size_t memory_ = 0;
    // Open objects, outermost first; the back one receives the next value read.
    std::vector<Frame> stack_;
    std::vector<PendingRef> pending_;
    // Maps the id of the object that carried the full member list to an index in doc_.classes.
    // Later objects of the same class name that id instead of repeating the list.
    std::unordered_map<std::int32_t, std::uint32_t> classById_;  // metadata ids for ClassWithId
};

// Keeps the first message, so a caller that fails in turn cannot hide the cause. It returns false
// so that a check can report and leave in one statement.
bool Parser::Fail(const std::string& what) {
    if (error.empty()) error = "offset " + std::to_string(pos) + ": " + what;
    return false;
}

bool Parser::Need(size_t n, const char* what) {
    // Compares with the bytes left instead of adding n to pos, which could wrap around for a huge
    // n.
    if (n <= Left()) return true;
    return Fail(std::string("cut short: ") + what + " needs " + std::to_string(n) + " bytes, " + std::to_string(Left()) + " left");
}

bool Parser::Charge(size_t bytes) {
    // Subtracting from the limit avoids overflow in memory_ + bytes. With a limit of 100 and 90
    // used, a request for 20 fails as 20 > 10. The total is an estimate of the decoded size, not a
    // measure of the allocator.
    if (bytes > limits_.maxMemory - memory_ || memory_ > limits_.maxMemory)
        return Fail("the decoded stream would take more than " + std::to_string(limits_.maxMemory) + " bytes");
    memory_ += bytes;
    return true;
}

bool Parser::Raw(void* out, size_t n) {
    if (!Need(n, "value")) return false;
    std::memcpy(out, in_.data() + pos, n);
    pos += n;
    return true;
}

bool Parser::U8(std::uint8_t& v) {
    if (!Need(1, "byte")) return false;
    v = in_[pos++];
    return true;
}

bool Parser::I32(std::int32_t& v) {
    if (!Need(4, "Int32")) return false;
    const auto* p = in_.data() + pos;
    // Little-endian by shifts, whatever the byte order of the host: 2C 01 00 00 gives 0x012C, or
    // 300.
    v = static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                  std::uint32_t{p[3]} << 24);
    pos += 4;
    return true;
}

bool Parser::Count(std::int32_t& v, const char* what) {
    if (!I32(v)) return false;
    if (v < 0) return Fail(std::string("negative ") + what + " " + std::to_string(v));
    return true;
}

bool Parser::String(std::string& out) {
    // 7 bits per byte, low groups first, at most five bytes.
    std::uint32_t length = 0;
    // The high bit of a byte says that another follows. AC 02 gives 0x2C | 2 << 7 = 44 + 256 =
    // 300.
    for (int shift = 0;; shift += 7) {
        std::uint8_t b;
        if (!U8(b)) return false;
        // The fifth byte may supply only bits 28 to 30. The mask refuses higher bits and the
        // continuation flag alike, which also ends the loop here at the latest.
        if (shift == 28 && (b & 0xF8)) return Fail("string length beyond 2^31-1");
        length |= std::uint32_t{b & 0x7Fu} << shift;
        if (!(b & 0x80)) break;
    }
    // Both checks come before the copy, so a false length fails without an allocation of that
    // size.
    if (!Need(length, "string")) return false;
    if (!Charge(length)) return false;
    out.assign(reinterpret_cast<const char*>(in_.data() + pos), length);
    pos += length;
    return true;
}

bool Parser::Utf8Char(char32_t& out) {
    std::uint8_t b0;
    if (!U8(b0)) return false;
    int extra;
    char32_t cp;
    if (b0 < 0x80) {
        out = b0;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        // The lead byte gives the number of continuation bytes and the top bits of the code point.
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return Fail("invalid UTF-8 lead byte in Char");
    }
    for (int i = 0; i < extra; ++i) {
        std::uint8_t b;
        if (!U8(b)) return false;
        if ((b & 0xC0) != 0x80) return Fail("invalid UTF-8 continuation in Char");
        // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and ends as
        // 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp > 0x10FFFF) return Fail("Char beyond U+10FFFF");
    out = cp;
    return true;
}

bool Parser::Primitive(PrimitiveType type, Value& out) {
    // Clears whatever the slot held, then records the type, which a reader needs to interpret the
    // raw bits.
    out = Value{};
    out.kind = Value::Kind::Primitive;
    out.type = type;
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: {
            std::uint8_t b;
            if (!U8(b)) return false;
            out.bits = type == PrimitiveType::Boolean ? (b != 0) : b;
            return true;
        }
        case PrimitiveType::Char: {
            char32_t c;
            if (!Utf8Char(c)) return false;
            out.bits = c;
            return true;
        }
        case PrimitiveType::Decimal: {
            // A decimal arrives as text and is kept so. The value holds its index in
            // doc_.decimals; String has already charged the characters, so only the string object
            // is charged below.
            std::string text;
            if (!String(text)) return false;
            if (doc_.decimals.size() >= kUnresolved) return Fail("too many decimals");
            out.index = static_cast<std::uint32_t>(doc_.decimals.size());
            doc_.decimals.push_back(std::move(text));
            return Charge(sizeof(std::string));
        }
        default: break;
    }
    const size_t n = MinSize(type);
    if (!IsValuePrimitive(type)) return Fail(std::string("no value of primitive type ") + ToString(type));
    std::uint8_t raw[8] = {};
    if (!Raw(raw, n)) return false;
    std::uint64_t bits = 0;
    // Narrow values are zero-extended, not sign-extended: an Int16 of -2 is stored as 0xFFFE, so
    // it must be cut back to its own width before use. Floating-point values keep their bit
    // pattern in the same way.
    for (size_t i = 0; i < n; ++i) bits |= std::uint64_t{raw[i]} << (8 * i);
    out.bits = bits;
    return true;
}

bool Parser::PrimitiveTypeByte(PrimitiveType& out, bool allowNullOrString) {
    std::uint8_t b;
    if (!U8(b)) return false;
    out = static_cast<PrimitiveType>(b);
    if (IsValuePrimitive(out)) return true;
    if (allowNullOrString && (out == PrimitiveType::Null || out == PrimitiveType::String)) return true;
    // Steps back over the byte just read so that the error offset points at it: a bad byte at
    // offset 40 is reported as 40, not 41. The other pos -= 1 lines do the same.
    pos -= 1;
    return Fail("invalid primitive type " + std::to_string(b));
}

// Reads only the details that follow a type byte the caller has already consumed. Types without
// details take nothing from the stream. The library id of a Class type is stored as read, without
// a lookup.
bool Parser::TypeInfoOf(BinaryType type, TypeInfo& out) {
    out = TypeInfo{};
    out.type = type;
    switch (type) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: return PrimitiveTypeByte(out.primitive, false);
        case BinaryType::SystemClass: return String(out.className);
        case BinaryType::Class: return String(out.className) && I32(out.libraryId);
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray: return true;
    }
    return Fail("invalid binary type " + std::to_string(static_cast<int>(type)));
}

bool Parser::LibraryId(std::int32_t& id) {
    if (!I32(id)) return false;
    // Libraries must precede the classes that use them, which is why FillNext accepts a library
    // record in the middle of an object.
    if (!doc_.libraries.count(id)) return Fail("class refers to library " + std::to_string(id) + ", not defined before it");
    return true;
}

bool Parser::Header() {
    // The initial 0xFF is no header type, so an empty input gets the same message as one that
    // starts with another record.
    std::uint8_t type = 0xFF;
    if (Left() > 0) U8(type);
    if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
        return Fail("stream does not start with a SerializationHeader record");
    if (!I32(doc_.rootId) || !I32(doc_.headerId) || !I32(doc_.majorVersion) || !I32(doc_.minorVersion)) return false;
    if (doc_.majorVersion != 1 || doc_.minorVersion != 0)
        return Fail("unsupported format version " + std::to_string(doc_.majorVersion) + "." +
                    std::to_string(doc_.minorVersion));
    return true;
}

// Called between top-level objects by Run and inside open ones by FillNext. The name is charged by
// String, and a flat amount is added for the table entry.
bool Parser::Library() {
    std::int32_t id;
    std::string name;
    if (!I32(id) || !String(name)) return false;
    if (doc_.libraries.count(id)) return Fail("library id " + std::to_string(id) + " defined twice");
    doc_.libraries.emplace(id, std::move(name));
    return Charge(64);
}

// Appends an otherwise empty node and registers its id; the caller fills in the rest. Giving back
// an index rather than a reference lets callers keep it while further nodes are added. An id can
// be defined only once, so a reference has one possible target.
bool Parser::NewNode(std::int32_t id, NodeKind kind, RecordType record, std::uint32_t& index) {
    if (doc_.nodeById.count(id)) return Fail("object id " + std::to_string(id) + " defined twice");
    if (doc_.nodes.size() >= kUnresolved - 1) return Fail("too many objects");
    if (!Charge(sizeof(Node) + 32)) return false;
    index = static_cast<std::uint32_t>(doc_.nodes.size());
    Node& n = doc_.nodes.emplace_back();
    n.kind = kind;
    n.record = record;
    n.id = id;
    doc_.nodeById.emplace(id, index);
    return true;
}

bool Parser::Push(std::uint32_t node, std::uint32_t count) {
    // An object without slots is already complete. Opening no frame for it means that a new frame
    // has at least one slot to fill.
    if (count == 0) return true;
    // Counts open frames, so with maxDepth 2 the third object open at once fails. Strings,
    // primitive arrays and empty objects do not count.
    if (static_cast<int>(stack_.size()) >= limits_.maxDepth)
        return Fail("objects nested deeper than " + std::to_string(limits_.maxDepth));
    stack_.push_back({node, 0, count});
    return true;
}

bool Parser::ClassRecord(RecordType type, Value& out) {
    std::int32_t id;
    if (!I32(id)) return false;
    std::uint32_t classIndex;
    // This form has no member list of its own: it reuses the class entry made by an earlier object
    // with full metadata.
    if (type == RecordType::ClassWithId) {
        std::int32_t metadataId;
        if (!I32(metadataId)) return false;
        const auto it = classById_.find(metadataId);
        if (it == classById_.end())
            return Fail("ClassWithId refers to class metadata " + std::to_string(metadataId) + ", not defined before it");
        classIndex = it->second;
    } else {
        ClassInfo cls;
        cls.system = type == RecordType::SystemClassWithMembersAndTypes;
        std::int32_t count;
        if (!String(cls.name) || !Count(count, "member count")) return false;
        // Each member takes at least a name length byte and a type byte.
        if (!Need(static_cast<size_t>(count) * 2, "member list")) return false;
        if (!Charge(sizeof(ClassInfo) + static_cast<size_t>(count) * sizeof(MemberInfo))) return false;
        cls.members.resize(static_cast<size_t>(count));
        for (auto& m : cls.members)
            if (!String(m.name)) return false;
        // The stream holds all names, then all type bytes, then the details of the types that have
        // any. The type bytes are therefore collected before TypeInfoOf may read the first detail.
        std::vector<std::uint8_t> types(static_cast<size_t>(count));
        for (auto& t : types) {
            if (!U8(t)) return false;
            if (t > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
                pos -= 1;
                return Fail("invalid binary type " + std::to_string(t));
            }
        }
        for (size_t i = 0; i < types.size(); ++i)
            if (!TypeInfoOf(static_cast<BinaryType>(types[i]), cls.members[i].type)) return false;
        // A system class has no library id in the stream, so nothing may be read for it here.
        if (!cls.system && !LibraryId(cls.libraryId)) return false;
        classIndex = static_cast<std::uint32_t>(doc_.classes.size());
        doc_.classes.push_back(std::move(cls));
    }
    const size_t members = doc_.classes[classIndex].members.size();
    // Charged for each object, not each class: a ClassWithId record of a few bytes can ask for as
    // many values as its class has members.
    if (!Charge(members * sizeof(Value))) return false;
    std::uint32_t node;
    if (!NewNode(id, NodeKind::Class, type, node)) return false;
    // Only an object that brought metadata is entered, so a ClassWithId cannot name another
    // ClassWithId as its source.
    if (type != RecordType::ClassWithId) classById_[id] = classIndex;
    doc_.nodes[node].classIndex = classIndex;
    // Sizes the slots once and for all. FillNext and Resolve address them by number, so the list
    // must not be resized later.
    doc_.nodes[node].values.resize(members);
    out = Value::NodeRef(node);
    return Push(node, static_cast<std::uint32_t>(members));
}

// Reads the elements of a primitive array at once, or queues the others.
bool Parser::Elements(std::uint32_t node, std::uint64_t count) {
    const TypeInfo element = doc_.nodes[node].elementType;
    // Dividing first keeps the test free of overflow. With 10 bytes left, Int32 has room for 10 /
    // 4 = 2 elements; a count of 3 goes on to Need, which fails for 12 bytes and writes the
    // message.
    if (element.type == BinaryType::Primitive && count > Left() / MinSize(element.primitive))
        return Need(count * MinSize(element.primitive), "array");
    // count < 2^32 (checked with the lengths), so this product cannot overflow.
    if (!Charge(static_cast<size_t>(count) * sizeof(Value))) return false;
    auto& values = doc_.nodes[node].values;
    values.resize(static_cast<size_t>(count));
    if (element.type == BinaryType::Primitive) {
        for (auto& v : values)
            if (!Primitive(element.primitive, v)) return false;
        return true;
    }
    return Push(node, static_cast<std::uint32_t>(count));
}

bool Parser::ArrayRecord(RecordType type, Value& out) {
    std::int32_t id;
    if (!I32(id)) return false;
    // Collects the header in a scratch node, so the id is registered only after the whole shape
    // has been read and accepted.
    Node shape;
    shape.kind = NodeKind::Array;
    std::uint64_t count = 0;
    if (type == RecordType::BinaryArray) {
        std::uint8_t arrayType;
        std::int32_t rank;
        if (!U8(arrayType)) return false;
        if (arrayType > static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset)) {
            pos -= 1;
            return Fail("invalid BinaryArray type " + std::to_string(arrayType));
        }
        shape.arrayType = static_cast<BinaryArrayType>(arrayType);
        if (!Count(rank, "array rank")) return false;
        // Only the rectangular kinds may have more than one dimension; an array of arrays has rank
        // 1, and its elements are arrays with records of their own.
        const bool multi = shape.arrayType == BinaryArrayType::Rectangular ||
                           shape.arrayType == BinaryArrayType::RectangularOffset;
        if (rank < 1 || rank > 32 || (!multi && rank != 1))
            return Fail("array rank " + std::to_string(rank) + " for " +
                        (multi ? "a rectangular array" : "a one-dimensional array"));
        // Lengths 3 and 4 give 12 elements in one flat list; a length of 0 in any dimension makes
        // the array empty.
        count = 1;
        shape.lengths.resize(static_cast<size_t>(rank));
        for (auto& len : shape.lengths) {
            if (!Count(len, "array length")) return false;
            count *= static_cast<std::uint64_t>(len);
            // Checked after every factor: the product so far is below 2^32 and a length below
            // 2^31, so the 64-bit multiplication cannot wrap.
            if (count > std::numeric_limits<std::uint32_t>::max()) return Fail("array of more than 2^32 elements");
        }
        // Relies on the enum placing the kinds with lower bounds at SingleOffset and above. The
        // others store no bounds, and theirs stay 0.
        const bool offset = arrayType >= static_cast<std::uint8_t>(BinaryArrayType::SingleOffset);
        shape.lowerBounds.assign(static_cast<size_t>(rank), 0);
        if (offset)
            for (auto& lb : shape.lowerBounds)
                if (!I32(lb)) return false;
        std::uint8_t bt;
        if (!U8(bt)) return false;
        if (bt > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            pos -= 1;
            return Fail("invalid binary type " + std::to_string(bt));
        }
        if (!TypeInfoOf(static_cast<BinaryType>(bt), shape.elementType)) return false;
    } else {
        std::int32_t length;
        if (!Count(length, "array length")) return false;
        count = static_cast<std::uint64_t>(length);
        shape.lengths = {length};
        shape.lowerBounds = {0};
        if (type == RecordType::ArraySinglePrimitive) {
            PrimitiveType p;
            if (!PrimitiveTypeByte(p, false)) return false;
            shape.elementType = TypeInfo::Of(p);
        } else {
            shape.elementType = TypeInfo::Of(type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object);
        }
    }
    std::uint32_t node;
    if (!NewNode(id, NodeKind::Array, type, node)) return false;
    Node& n = doc_.nodes[node];
    n.arrayType = shape.arrayType;
    n.elementType = std::move(shape.elementType);
    n.lengths = std::move(shape.lengths);
    n.lowerBounds = std::move(shape.lowerBounds);
    out = Value::NodeRef(node);
    return Elements(node, count);
}

// Strings and primitive arrays are complete on return. A class with members or another non-empty
// array has only been opened: its frame is on the stack and the following records fill it.
bool Parser::ObjectRecord(RecordType type, Value& out) {
    switch (type) {
        case RecordType::BinaryObjectString: {
            std::int32_t id;
            std::string text;
            if (!I32(id) || !String(text)) return false;
            std::uint32_t node;
            if (!NewNode(id, NodeKind::String, type, node)) return false;
            doc_.nodes[node].text = std::move(text);
            out = Value::NodeRef(node);
            return true;
        }
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: return ClassRecord(type, out);
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: return ArrayRecord(type, out);
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
            return Fail(std::string(ToString(type)) + " (members without types) is not supported");
        default: break;
    }
    return Fail(std::string("unexpected ") + ToString(type) + " record where an object belongs");
}

// Reads the next member value or element of the innermost open object.
bool Parser::FillNext() {
    // Run calls this only with an open frame that has a free slot. One call may fill no slot, one
    // slot or a run of them. The reference is valid only until ObjectRecord pushes a frame, since
    // that may move the stack's storage.
    Frame& f = stack_.back();
    const std::uint32_t nodeIndex = f.node;
    const std::uint32_t slot = f.next;
    const Node& node = doc_.nodes[nodeIndex];
    const bool isArray = node.kind == NodeKind::Array;
    // A primitive member is stored bare, without a record byte, because the class metadata already
    // gives its type. Arrays of primitives do not get here; Elements has read them whole.
    if (!isArray) {
        const MemberInfo& member = doc_.classes[node.classIndex].members[slot];
        if (member.type.type == BinaryType::Primitive) {
            ++f.next;
            return Primitive(member.type.primitive, doc_.nodes[nodeIndex].values[slot]);
        }
    }
    std::uint8_t byte;
    if (!U8(byte)) return false;
    const auto type = static_cast<RecordType>(byte);
    switch (type) {
        // Leaves next alone, so the following record is read for the same slot.
        case RecordType::BinaryLibrary: return Library();  // may precede the object that uses it
        // The slot keeps the default Value it got when the list was sized.
        case RecordType::ObjectNull: ++f.next; return true;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            std::int32_t count;
            if (type == RecordType::ObjectNullMultiple256) {
                std::uint8_t c;
                if (!U8(c)) return false;
                count = c;
            } else if (!I32(count)) {
                return false;
            }
            if (!isArray) return Fail("a run of nulls among class members");
            // Five elements with next at 2 leave room for 3. A run of 3 completes the array, and a
            // run of 4 is refused. Runs below 1 are refused too, so next always moves forward.
            if (count < 1 || static_cast<std::uint32_t>(count) > f.count - f.next)
                return Fail("a run of " + std::to_string(count) + " nulls with " + std::to_string(f.count - f.next) +
                            " elements left");
            f.next += static_cast<std::uint32_t>(count);
            return true;
        }
        case RecordType::MemberReference: {
            std::int32_t id;
            if (!I32(id)) return false;
            ++f.next;
            // Queued even if the target is already known, so backward, forward and self references
            // all take one path.
            pending_.push_back({nodeIndex, slot, id});
            return Charge(sizeof(PendingRef));
        }
        // A primitive in a slot not declared as one carries its own type byte.
        case RecordType::MemberPrimitiveTyped: {
            PrimitiveType p;
            if (!PrimitiveTypeByte(p, false)) return false;
            ++f.next;
            return Primitive(p, doc_.nodes[nodeIndex].values[slot]);
        }
        case RecordType::BinaryObjectString:
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString: {
            // The slot is taken before the new object may open a frame of its own.
            ++f.next;
            Value v;
            const bool ok = ObjectRecord(type, v);
            // The slot is reached by index again because ObjectRecord may have added nodes. The
            // link is made while the new object is still empty; its contents arrive through its
            // own frame.
            if (v.IsNode()) doc_.nodes[nodeIndex].values[slot] = v;
            return ok;
        }
        default: break;
    }
    // Also reached by known records that cannot fill a slot, such as MessageEnd while an object is
    // still open.
    pos -= 1;
    if (byte > static_cast<std::uint8_t>(RecordType::ArraySingleString)) return Fail("unknown record type " + std::to_string(byte));
    return Fail(std::string("unexpected ") + ToString(type) + " record inside an object");
}

// Runs after MessageEnd, when every id has been registered. Cycles need no special care, since a
// reference is just a node index written into a slot.
bool Parser::Resolve() {
    for (const PendingRef& r : pending_) {
        const auto it = doc_.nodeById.find(r.id);
        if (it == doc_.nodeById.end())
            return Fail("reference to object id " + std::to_string(r.id) + ", which the stream never defines");
        doc_.nodes[r.node].values[r.slot] = Value::NodeRef(it->second);
    }
    // The header names the root by id before any object is read, so its presence can be checked
    // only now.
    if (!doc_.Root()) return Fail("the root object " + std::to_string(doc_.rootId) + " is missing");
    return true;
}

bool Parser::Run() {
    if (!Header()) return false;
    for (;;) {
        if (!stack_.empty()) {
            Frame& f = stack_.back();
            // A finished frame is dropped before anything is read. Closing one may leave its
            // parent full as well, so the loop looks at the stack again.
            if (f.next >= f.count) {
                stack_.pop_back();
                continue;
            }
            if (!FillNext()) return false;
            continue;
        }
        // Only the gap between top-level objects is tested here; input that ends inside an object
        // fails in the read that needs the bytes.
        if (Left() == 0) return Fail("stream ends before MessageEnd");
        std::uint8_t byte;
        if (!U8(byte)) return false;
        const auto type = static_cast<RecordType>(byte);
        // Reached only with no object open. Bytes after this record are left unread, and bytesRead
        // tells the caller where they begin.
        if (type == RecordType::MessageEnd) break;
        if (type == RecordType::BinaryLibrary) {
            if (!Library()) return false;
            continue;
        }
        if (byte > static_cast<std::uint8_t>(RecordType::ArraySingleString)) {
            pos -= 1;
            return Fail("unknown record type " + std::to_string(byte));
        }
        Value v;
        if (!ObjectRecord(type, v)) return false;
    }
    return Resolve();
}

}  // namespace

// Turns parse failures and exceptions alike into a result with ok unset and an error text. A
// failed parse still reports how far it got.
ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    ReadResult result;
    try {
        Parser parser(bytes, limits, result.document);
        result.ok = parser.Run();
        result.bytesRead = parser.pos;
        if (!result.ok) {
            result.error = parser.error.empty() ? "malformed stream" : parser.error;
            // Discards the partial document, whose slots may still lack their values or
            // references.
            result.document = Document{};
        }
    } catch (const std::bad_alloc&) {
        // Still possible within the budget, because Charge only estimates and the machine may have
        // less memory than the limit allows.
        result = ReadResult{};
        result.error = "out of memory while decoding";
    } catch (...) {
        result = ReadResult{};
        result.error = "internal error while decoding";
    }
    return result;
}

}  // namespace engine::nrbf
