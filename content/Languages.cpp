/*
 * Hands the embedded language table to the resource store as text and reads the language codes out
 * of its header row.
 */
#include "content/Languages.h"

#include <string>

#include "engine/core/Resources.h"
#include "kit/text/LanguageTable.h"

namespace harrowmere_embedded {
std::string_view languages();  // generated from content/languages.csv
}

namespace Harrowmere::Content {

std::string_view LanguagesCsv() { return harrowmere_embedded::languages(); }

std::vector<std::string> TableLanguageCodes() {
    const std::string_view csv = LanguagesCsv();
    // Without a line break, find returns npos and substr keeps the whole text. The next cut drops
    // a CRLF file's carriage return, which would otherwise stick to the last code.
    std::string_view header = csv.substr(0, csv.find('\n'));
    header = header.substr(0, header.find('\r'));
    std::vector<std::string> cells = Oskvane::GameKit::LanguageTable::Parse(header);
    if (!cells.empty()) cells.erase(cells.begin());
    return cells;
}

void RegisterLanguages() { engine::Resources::RegisterText("languages", std::string(LanguagesCsv())); }

}  // namespace Harrowmere::Content
