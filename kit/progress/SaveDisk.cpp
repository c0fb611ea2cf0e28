#include "kit/progress/SaveDisk.h"

#include <filesystem>
#include <mutex>

#include "engine/platform/Files.h"

namespace Oskvane::GameKit {

namespace {

namespace fs = std::filesystem;

std::mutex faultMutex;
SaveDisk::Fault fault;

std::string FaultOf(SaveDisk::Op op, const std::string& path) {
    const std::lock_guard lock(faultMutex);
    return fault ? fault(op, path) : std::string();
}

SaveDisk::ReadResult Unreadable(SaveDisk::ReadResult::Kind kind, std::string why) { return {kind, {}, std::move(why)}; }

}  // namespace

SaveDisk::ReadResult SaveDisk::Read(const std::string& path, std::uint64_t maxBytes) {
    using Kind = ReadResult::Kind;
    // The type first, from the folder entry: opening a pipe would wait for a writer.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return Unreadable(Kind::Missing, {});
    if (ec) return Unreadable(Kind::CannotOpen, ec.message());
    if (!fs::is_regular_file(status)) return Unreadable(Kind::CannotOpen, "it is not a regular file");
    if (std::string why = FaultOf(Op::Read, path); !why.empty()) return Unreadable(Kind::CannotOpen, why);
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > maxBytes)
        return Unreadable(Kind::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    std::optional<Bytes> bytes = engine::Files::ReadAll(path, maxBytes);
    if (!bytes) return Unreadable(Kind::CannotOpen, "it cannot be opened for reading");
    return {Kind::Read, std::move(*bytes), {}};
}

std::string SaveDisk::WriteAtomic(const std::string& path, const Bytes& bytes) {
    if (std::string why = FaultOf(Op::Write, path); !why.empty()) return why;
    return engine::Files::WriteAtomic(path, bytes);
}

bool SaveDisk::Exists(const std::string& path) { return engine::Files::Exists(path); }

bool SaveDisk::Rename(const std::string& from, const std::string& to) {
    return FaultOf(Op::Rename, from).empty() && engine::Files::Rename(from, to);
}

bool SaveDisk::MakeFolder(const std::string& path) {
    return engine::Files::IsDirectory(path) || engine::Files::CreateDirectories(path);
}

void SaveDisk::SetFaultForTests(Fault f) {
    const std::lock_guard lock(faultMutex);
    fault = std::move(f);
}

}  // namespace Oskvane::GameKit
