/*
 * Forwards the save policy's file operations to the engine's files, first asking an optional test
 * hook whether the operation should fail. The hook is shared by all threads and guarded by one
 * mutex. Exists and MakeFolder do not consult it.
 */
#include "kit/progress/SaveDisk.h"

#include <mutex>

#include "engine/platform/Files.h"

namespace Oskvane::GameKit {

namespace {

std::mutex faultMutex;
SaveDisk::Fault fault;

// The hook runs with the mutex held, so it must not call SetFaultForTests or an operation that
// asks for a fault: the mutex is not recursive.
std::string FaultOf(SaveDisk::Op op, const std::string& path) {
    const std::lock_guard lock(faultMutex);
    return fault ? fault(op, path) : std::string();
}

// An injected fault reads as a file that is there but will not open.
engine::IoError Injected(std::string why) { return {engine::IoErrorKind::Denied, std::move(why)}; }

}  // namespace

engine::IoResult<SaveDisk::Bytes> SaveDisk::Read(const std::string& path, std::uint64_t maxBytes) {
    // The injected fault acts on a file that exists: a missing one stays missing.
    if (!Exists(path)) return engine::Files::ReadAll(path, maxBytes);
    if (std::string why = FaultOf(Op::Read, path); !why.empty()) return Injected(std::move(why));
    return engine::Files::ReadAll(path, maxBytes);
}

engine::IoStatus SaveDisk::WriteAtomic(const std::string& path, const Bytes& bytes) {
    // An injected failure returns before the disk is touched, so the previous file stays.
    if (std::string why = FaultOf(Op::Write, path); !why.empty()) return Injected(std::move(why));
    return engine::Files::WriteAtomic(path, bytes);
}

bool SaveDisk::Exists(const std::string& path) { return engine::Files::Exists(path); }

engine::IoStatus SaveDisk::Rename(const std::string& from, const std::string& to) {
    // The hook is given the source path, not the target.
    if (std::string why = FaultOf(Op::Rename, from); !why.empty()) return Injected(std::move(why));
    return engine::Files::Rename(from, to);
}

engine::IoStatus SaveDisk::Remove(const std::string& path) {
    if (std::string why = FaultOf(Op::Remove, path); !why.empty()) return Injected(std::move(why));
    return engine::Files::Remove(path);
}

engine::IoStatus SaveDisk::MakeFolder(const std::string& path) {
    // An existing folder counts as success.
    if (engine::Files::IsDirectory(path)) return {};
    return engine::Files::CreateDirectories(path);
}

void SaveDisk::SetFaultForTests(Fault f) {
    const std::lock_guard lock(faultMutex);
    fault = std::move(f);
}

}  // namespace Oskvane::GameKit
