#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
LogCapture* gCapture = nullptr;
bool gEcho = true;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    for (LogCapture* c = gCapture; c; c = c->outer_) c->lines_.push_back({level, std::string(text)});
    if (gEcho) {
        static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
        std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
    }
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::SetEcho(bool echo) { gEcho = echo; }

LogCapture::LogCapture() : outer_(gCapture) { gCapture = this; }

LogCapture::~LogCapture() {
    // Captures end in reverse order of creation.
    gCapture = outer_;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace engine
