#pragma once
// The engine log. Lines go to standard error unless silenced; a LogCapture
// collects them for tests. A line may quote bytes of a damaged file, so what
// reaches the terminal is made printable first (see Printable); captures
// keep the text as it was written.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// Whether lines are echoed to standard error (on by default).
void SetEcho(bool echo);
// `text` with every byte that could act on a terminal or is not part of
// valid UTF-8 (control characters, DEL, C1 controls, stray or overlong
// sequences) written as \xNN; printable UTF-8 stays as it is.
std::string Printable(std::string_view text);
}  // namespace Log

// Collects every line written while it lives (captures nest).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;  // a line equal to `text`
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
    LogCapture* outer_;
};

}  // namespace engine
