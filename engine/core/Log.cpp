/*
 * Passes each line to the live captures and, unless echo is off, to standard error. Captures form
 * a chain through outer_ with gCapture as the innermost, and every one on the chain stores the raw
 * text. Only the echoed copy goes through Printable, which walks the bytes and escapes control
 * codes and whatever is not valid UTF-8.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
LogCapture* gCapture = nullptr;
bool gEcho = true;

// The length of the well-formed UTF-8 sequence at the start of `s` (shortest
// form, no surrogates, at most U+10FFFF), or 0.
size_t Utf8Length(std::string_view s) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(0);
    size_t n = 0;
    // Narrowing this range is what rejects overlong forms, surrogates and values above U+10FFFF:
    // ED A0 80 would be U+D800, but after ED the second byte may be at most 9F.
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) n = 3, lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
    else if (b >= 0xF0 && b <= 0xF4) n = 4, lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
    // The size is tested before byte(1) is read, so a sequence cut off by the end of the text
    // gives 0.
    if (n == 0 || s.size() < n || byte(1) < lo || byte(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return n;
}

void AppendHex(std::string& out, unsigned char b) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
}

}  // namespace

std::string Log::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const size_t n = b >= 0x80 ? Utf8Length(text.substr(i)) : 0;
        // U+0080 to U+009F are the C1 controls (0xC2 0x80 to 0xC2 0x9F).
        const bool c1 = n == 2 && b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (n == 0 || c1) {
            // A C1 control is a valid two-byte sequence, so both bytes are escaped together.
            // Otherwise just the one bad byte is, and decoding resumes at the next.
            for (size_t k = 0; k < (c1 ? 2 : 1); ++k) AppendHex(out, static_cast<unsigned char>(text[i + k]));
            i += c1 ? 2 : 1;
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    return out;
}

void Log::Write(LogLevel level, std::string_view text) {
    // Comes before the echo test, so captures fill even while echo is off.
    for (LogCapture* c = gCapture; c; c = c->outer_) c->lines_.push_back({level, std::string(text)});
    if (gEcho) {
        // Indexed by LogLevel, so the order must match the enum.
        static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
        const std::string shown = Printable(text);
        std::fprintf(stderr, "%s%s\n", kPrefix[static_cast<int>(level)], shown.c_str());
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
