#pragma once
// Reads an MS-NRBF stream into a Document. The input is untrusted: every
// length is checked against the bytes that remain, ids must be unique and
// every reference must meet its object, nesting is bounded and parsed without
// recursion, and the decoded form may not outgrow `maxMemory`. A bad stream
// gives ok == false and a message; nothing is thrown.
//
// Reading stops at MessageEnd; bytes after it are ignored (bytesRead says
// where it stopped). Records without member types (ClassWithMembers,
// SystemClassWithMembers) and remoting records are refused.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/nrbf/Types.h"

namespace engine::nrbf {

struct ReadLimits {
    int maxDepth = 256;                    // objects nested inside members or elements
    std::size_t maxMemory = 64u << 20;     // bytes the Document may take, roughly
};

struct ReadResult {
    bool ok = false;
    Document document;
    std::string error;       // "offset N: what is wrong", when !ok
    std::size_t bytesRead = 0;
};

ReadResult Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace engine::nrbf
