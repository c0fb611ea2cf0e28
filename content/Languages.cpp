#include "content/Languages.h"

#include <string>

#include "engine/core/Resources.h"

namespace harrowmere_embedded {
std::string_view languages();  // generated from content/languages.csv
}

namespace Harrowmere::Content {

std::string_view LanguagesCsv() { return harrowmere_embedded::languages(); }

void RegisterLanguages() { engine::Resources::RegisterText("languages", std::string(LanguagesCsv())); }

}  // namespace Harrowmere::Content
