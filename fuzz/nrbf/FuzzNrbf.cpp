// Fuzz entry of the MS-NRBF reader: any input must give a result, never a
// crash, a hang or an unbounded allocation; a stream that reads must hold a
// consistent graph.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/nrbf/Reader.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void Walk(const engine::nrbf::Document& doc) {
    using namespace engine::nrbf;
    Check(doc.Root() != nullptr);
    for (const Node& node : doc.nodes) {
        Check(doc.Find(node.id) == &node);
        if (node.kind == NodeKind::Class) {
            Check(node.classIndex < doc.classes.size());
            const ClassInfo& cls = doc.ClassOf(node);
            Check(cls.members.size() == node.values.size());
            for (const MemberInfo& m : cls.members) Check(doc.Member(node, m.name) != nullptr);
        }
        if (node.kind == NodeKind::Array) {
            std::uint64_t count = 1;
            for (const auto len : node.lengths) count *= static_cast<std::uint64_t>(len);
            Check(count == node.values.size());
        }
        for (const Value& v : node.values) {
            if (v.IsNode()) Check(doc.Get(v) != nullptr);
            if (v.Is(PrimitiveType::Decimal)) Check(v.index < doc.decimals.size());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::nrbf::ReadLimits limits;
    limits.maxMemory = 16u << 20;
    const auto result = engine::nrbf::Read(std::span<const std::uint8_t>(data, size), limits);
    if (result.ok) {
        Check(result.bytesRead <= size);
        Walk(result.document);
    } else {
        Check(!result.error.empty());
    }
    return 0;
}
