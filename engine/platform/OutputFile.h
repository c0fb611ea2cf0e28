#pragma once
// A file the user named on the command line for the game to write (a
// recording, a status file, a trace). The user may name anything: a new file
// or a regular one is replaced atomically, a link is written through to its
// target, and a character device or a named pipe (/dev/null, /dev/stdout, a
// FIFO a tool reads) is opened and written as what it is. Nothing that is not
// a regular file is ever replaced by a rename; a folder, a block device, a
// socket and a link to nothing are refused.
#include <string>
#include <string_view>

#include "engine/platform/Files.h"
#include "engine/platform/IoResult.h"

namespace engine {

class OutputFile {
public:
    // Whether `path` could be written now, without writing it: a new file
    // needs a folder that takes one (tried with a temporary of its own), a
    // device or a pipe must open for writing (a pipe must have a reader).
    static IoStatus Check(const std::string& path);

    explicit OutputFile(std::string path) : path_(std::move(path)) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // The whole content, replacing what the file held (a device or a pipe
    // takes the bytes after what it was given before).
    IoStatus Replace(const Files::Bytes& bytes);
    IoStatus Append(std::string_view bytes);
    const std::string& path() const { return path_; }

private:
    // The descriptor of a device or a pipe, opened at its first write and
    // kept (closing a pipe would end its reader's input); -1 for a file.
    IoStatus OpenStream();

    std::string path_;
    int stream_ = -1;
    bool isStream_ = false;
    bool kindKnown_ = false;
};

}  // namespace engine
