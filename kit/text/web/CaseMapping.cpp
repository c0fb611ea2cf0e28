// Case mapping by language through the JavaScript engine's own Unicode
// tables (toLocaleUpperCase with the language code), which every browser and
// node carry: ICU itself would add megabytes to the download. TextDecoder
// replaces each malformed sequence with U+FFFD, as ICU's reading does.
#include <emscripten.h>

#include <cstdlib>

#include "kit/text/StringRead.h"

namespace Oskvane::GameKit {
namespace {

// Returns a malloc'd UTF-8 string the caller frees.
EM_JS(char*, harrowmere_map_case, (const char* text, int length, const char* lang, int upper), {
    const bytes = HEAPU8.subarray(text, text + length);
    const s = new TextDecoder("utf-8").decode(bytes);
    const code = UTF8ToString(lang);
    let mapped;
    try {
        const locale = code.length ? code : undefined;
        mapped = upper ? s.toLocaleUpperCase(locale) : s.toLocaleLowerCase(locale);
    } catch (e) {  // a code the engine does not take: the neutral rules
        mapped = upper ? s.toUpperCase() : s.toLowerCase();
    }
    const size = lengthBytesUTF8(mapped) + 1;
    const out = _malloc(size);
    stringToUTF8(mapped, out, size);
    return out;
});

std::string MapCase(std::string_view text, std::string_view langCode, bool upper) {
    const std::string lang(langCode);
    char* mapped = harrowmere_map_case(text.data(), static_cast<int>(text.size()), lang.c_str(), upper ? 1 : 0);
    std::string out(mapped);
    std::free(mapped);
    return out;
}

}  // namespace

std::string ToUpperCase(std::string_view text, std::string_view langCode) { return MapCase(text, langCode, true); }
std::string ToLowerCase(std::string_view text, std::string_view langCode) { return MapCase(text, langCode, false); }

}  // namespace Oskvane::GameKit
