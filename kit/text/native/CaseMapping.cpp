// Case mapping by language through ICU.
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "kit/text/StringRead.h"

namespace Oskvane::GameKit {
namespace {

// The copy supplies the terminating NUL that ICU's constructor needs and a string_view does not
// promise.
icu::Locale LocaleOf(std::string_view langCode) { return icu::Locale(std::string(langCode).c_str()); }

icu::UnicodeString FromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

std::string ToUpperCase(std::string_view text, std::string_view langCode) {
    std::string out;
    // Mapping can change the length (ß becomes SS), so the result is built in a separate string;
    // toUTF8String appends to it.
    FromUtf8(text).toUpper(LocaleOf(langCode)).toUTF8String(out);
    return out;
}

std::string ToLowerCase(std::string_view text, std::string_view langCode) {
    std::string out;
    FromUtf8(text).toLower(LocaleOf(langCode)).toUTF8String(out);
    return out;
}

}  // namespace Oskvane::GameKit
