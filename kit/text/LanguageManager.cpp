/*
 * Keeps one parsed table of all languages in `strings` and answers lookups from it. Init fetches
 * the text asset and has Load parse it; Reload parses the held asset again and then tells the
 * subscribers. The language code is read at lookup, so a switch of language needs no new parse,
 * only a refresh of the labels already on screen.
 */
#include "kit/text/LanguageManager.h"

#include "engine/core/Log.h"
#include "kit/progress/Settings.h"

namespace Oskvane::GameKit {

void LanguageManager::Init() {
    if (overrideLanguage) Settings::SetLangCode(overrideLanguageKey);
    strings.emplace();
    languageFile = engine::Resources::LoadText("languages");
    Load();
}

bool LanguageManager::Load() {
    // Having no file counts as success: Reload still raises onReload, and lookups then answer with
    // the id.
    if (!languageFile) return true;
    if (!strings) strings.emplace();
    strings->clear();
    LanguageTable::ReadError error;
    if (LanguageTable::Read(languageFile->text, *strings, error)) return true;
    engine::Log::Error("languages: line " + std::to_string(error.line) + ": " + error.message +
                       "; the rows after it were not read");
    return false;
}

void LanguageManager::Reload() {
    // After a broken row the table holds only the rows before it, and subscribers are not told.
    if (Load()) onReload.Invoke();
}

std::string LanguageManager::GetString(std::string_view id) {
    std::string reason;
    if (!strings) {
        reason = "the language table is not loaded";
    } else if (auto row = strings->find(id); row == strings->end()) {
        reason = "no such key";
    } else {
        const std::string code = Settings::LangCode();
        // An empty text is a valid answer here and is returned without a warning.
        if (auto text = row->second.find(code); text != row->second.end()) return text->second;
        reason = "no text in language '" + code + "'";
    }
    engine::Log::Warning(std::string(id) + " - " + reason);
    return std::string(id);
}

std::string LanguageManager::DecimalMark() {
    // Unlike in GetString, an empty text counts as missing and gives ".".
    if (strings)
        if (auto row = strings->find(DecimalMarkKey); row != strings->end())
            if (auto text = row->second.find(Settings::LangCode()); text != row->second.end() && !text->second.empty())
                return text->second;
    return ".";
}

void LanguageManager::SetOverrideLanguage(bool on, std::string key) {
    overrideLanguage = on;
    overrideLanguageKey = std::move(key);
}

void LanguageManager::ResetForTests() {
    overrideLanguage = false;
    overrideLanguageKey = "en";
    languageFile.reset();
    strings.reset();
    onReload.Clear();
}

}  // namespace Oskvane::GameKit
