/*
 * Composes a label's text from prefix, table text with figures, postfix and case rule, and writes
 * it to the target's "text" property. Start finds out whether the target has that property and
 * remembers it in `textProperty`; until then Refresh does nothing, and only Format writes to the
 * target directly. Between enable and disable the component listens to onReload. The case
 * functions convert UTF-8 to UTF-16 and back through ICU.
 */
#include "kit/text/StringRead.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <utility>

#include "engine/core/GameObject.h"

#include "kit/text/LanguageManager.h"
#include "kit/text/Placeholders.h"
#include "kit/progress/Settings.h"

namespace Oskvane::GameKit {
namespace {

icu::Locale LocaleOf(std::string_view langCode) { return icu::Locale(std::string(langCode).c_str()); }

}  // namespace

std::string ToUpperCase(std::string_view text, std::string_view langCode) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string out;
    u.toUpper(LocaleOf(langCode)).toUTF8String(out);
    return out;
}

std::string ToLowerCase(std::string_view text, std::string_view langCode) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string out;
    u.toLower(LocaleOf(langCode)).toUTF8String(out);
    return out;
}

// Leaves `arguments` as they are, so figures set earlier also fill the new text.
void StringRead::Change(std::string newId) {
    id = std::move(newId);
    Refresh();
}

void StringRead::Change(std::string newId, std::string newPostfix) {
    // Stored before the shorter overload runs, so its single Refresh already sees the new postfix.
    postfix = std::move(newPostfix);
    Change(std::move(newId));
}

void StringRead::Change(std::string newId, std::string newPrefix, std::string newPostfix) {
    prefix = std::move(newPrefix);
    Change(std::move(newId), std::move(newPostfix));
}

void StringRead::Format(std::string newId, std::vector<std::string> newArguments) {
    // A change of language alone does not get past this test; it reaches the label through Reload
    // or the next enable.
    if (newId == id && newArguments == arguments) return;
    arguments = std::move(newArguments);
    id = std::move(newId);
    // Before its start too: a text composed as its screen opens shows in
    // that very frame, not one frame later.
    if (textProperty) Refresh();
    else if (engine::Component* t = target.Get()) t->SetStringProperty("text", Text());
}

void ShowLocalised(engine::Component& label, std::string_view key, std::vector<std::string> figures) {
    // The text goes to that StringRead's own target, with its prefix, postfix and case applied,
    // and `label` itself is not written.
    if (StringRead* read = label.gameObject().GetComponent<StringRead>()) return read->Format(std::string(key), std::move(figures));
    label.SetStringProperty("text", FillPlaceholders(LanguageManager::GetString(key), figures));
}

void StringRead::OnEnable() {
    LanguageManager::onReload.Add<&StringRead::Reload>(this);
    // Has no effect on the first enable, before Start; on later ones it catches up with reloads
    // missed while disabled.
    Refresh();
}

void StringRead::Start() {
    std::string probe;
    engine::Component* t = target.Get();
    textProperty = t && t->GetStringProperty("text", probe) ? t : nullptr;
    Refresh();
}

void StringRead::OnDisable() { LanguageManager::onReload.Remove<&StringRead::Reload>(this); }

std::string StringRead::Text() const {
    // Placeholders are filled in the table's text only, so braces in the prefix or postfix stay,
    // while the case change below covers the whole string.
    std::string text = prefix + FillPlaceholders(LanguageManager::GetString(id), arguments) + postfix;
    // The text is in the game's language, so its rules decide the case
    // (Turkish i, German ß and the like), not the machine's locale.
    if (caseType == CaseTypes::Upper) return ToUpperCase(text, Settings::LangCode());
    if (caseType == CaseTypes::Lower) return ToLowerCase(text, Settings::LangCode());
    return text;
}

void StringRead::Refresh() {
    engine::Component* t = textProperty.Get();
    if (!t) return;
    // A refused write drops the handle, so later refreshes stop at the test above.
    if (!t->SetStringProperty("text", Text())) textProperty = nullptr;
}

}  // namespace Oskvane::GameKit
