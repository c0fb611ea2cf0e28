#include "kit/text/StringRead.h"

#include <utility>

#include "kit/text/LanguageManager.h"
#include "kit/progress/Settings.h"

namespace Oskvane::GameKit {

void StringRead::Change(std::string newId) {
    id = std::move(newId);
    Refresh();
}

void StringRead::Change(std::string newId, std::string newPostfix) {
    postfix = std::move(newPostfix);
    Change(std::move(newId));
}

void StringRead::Change(std::string newId, std::string newPrefix, std::string newPostfix) {
    prefix = std::move(newPrefix);
    Change(std::move(newId), std::move(newPostfix));
}

void StringRead::OnEnable() {
    LanguageManager::onReload.Add<&StringRead::Reload>(this);
    Refresh();
}

void StringRead::Start() {
    std::string probe;
    engine::Component* t = target.Get();
    textProperty = t && t->GetStringProperty("text", probe) ? t : nullptr;
    Refresh();
}

void StringRead::OnDisable() { LanguageManager::onReload.Remove<&StringRead::Reload>(this); }

void StringRead::Refresh() {
    engine::Component* t = textProperty.Get();
    if (!t) return;
    std::string text = prefix + LanguageManager::GetString(id) + postfix;
    // The text is in the game's language, so its rules decide the case
    // (Turkish i, German ß and the like), not the machine's locale.
    if (caseType == CaseTypes::Upper) text = ToUpperCase(text, Settings::LangCode());
    else if (caseType == CaseTypes::Lower) text = ToLowerCase(text, Settings::LangCode());
    if (!t->SetStringProperty("text", text)) textProperty = nullptr;
}

}  // namespace Oskvane::GameKit
