#pragma once
// The game's string table. Init reads the text resource "languages" (see
// LanguageTable.h for its layout) once after the first scene has loaded;
// GetString answers in the language whose code Settings::LangCode holds,
// read anew on every call. A failed lookup logs one line "<id> - <reason>"
// and returns the id itself. The game's texts reach the screen through
// StringRead components, which follow onReload.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ClassState.h"
#include "engine/core/Event.h"
#include "engine/core/Resources.h"
#include "kit/text/LanguageTable.h"

namespace Oskvane::GameKit {

class LanguageManager {
public:
    LanguageManager() = delete;

    // The supported languages (informational: lookups use whatever codes the
    // file's header holds, matched exactly).
    static constexpr std::array<std::string_view, 15> LangCodes = {
        "en", "ru", "de", "es", "fr", "hi", "it", "ja", "ko", "pl", "pt", "th", "tr", "zh_Hans", "zh_Hant"};
    static constexpr std::array<std::string_view, 15> LangNames = {
        "English", "Русский", "Deutsch", "Español", "français", "हिन्दी", "Italiano", "日本語",
        "한국어",  "polski",  "Português", "ไทย", "Türkçe", "汉语", "漢語"};

    // Raised after a Reload that read the whole file.
    static inline engine::Event<> onReload;

    static void Init();
    static std::string GetString(std::string_view id);
    // The current language's decimal mark: the text of DecimalMarkKey, or
    // "." where the table has none (silently: it is not a label).
    static constexpr std::string_view DecimalMarkKey = "decimal_mark";
    static std::string DecimalMark();
    // True from Init on, even when the file was missing or empty.
    static bool IsLoaded() { return strings.has_value(); }
    // Re-reads the language file; raises onReload unless reading stopped at
    // a broken row.
    static void Reload();

    // Development switch: Init forces the language code (and saves it).
    static void SetOverrideLanguage(bool on, std::string key = "en");

    // Nothing loaded, no override, no subscribers (tests).
    static void ResetForTests();
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    // False when reading stopped at a broken row (already logged).
    static bool Load();

    static inline bool overrideLanguage = false;
    static inline std::string overrideLanguageKey = "en";
    static inline std::shared_ptr<engine::TextAsset> languageFile;
    static inline std::optional<LanguageTable::Strings> strings;
};

}  // namespace Oskvane::GameKit
