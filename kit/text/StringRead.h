#pragma once
// Shows one localised string, with optional prefix, postfix and case change,
// on the "text" property of another component. Refreshes whenever it is
// enabled (once started) and on every LanguageManager::onReload. A target
// without a "text" property is left alone. A text with placeholders
// ("LEVEL {0}") gets its figures from `arguments` (Placeholders.h), so a
// composed label follows a change of language as a plain one does.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Oskvane::GameKit {

class StringRead : public engine::Component {
public:
    enum class CaseTypes : int { None = 0, Lower = 1, Upper = 2 };

    engine::Handle<engine::Component> target;
    std::string id;
    CaseTypes caseType = CaseTypes::None;
    std::string prefix;
    std::string postfix;
    std::vector<std::string> arguments;  // the figures for the text's placeholders

    void Change(std::string newId);
    void Change(std::string newId, std::string newPostfix);
    void Change(std::string newId, std::string newPrefix, std::string newPostfix);
    // Sets the key and the figures, refreshing only when either changed
    // (the screens call it every frame); before the start as well, so a
    // label composed as its screen opens shows in that frame.
    void Format(std::string newId, std::vector<std::string> newArguments);
    void Reload() { Refresh(); }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Refresh();
    std::string Text() const;

    // The target, once Start found a "text" property on it.
    engine::Handle<engine::Component> textProperty;
};

// The table's text of `key` with its figures on `label`'s "text": through
// the StringRead on the label's object where there is one (which then
// follows a change of language), else written once.
void ShowLocalised(engine::Component& label, std::string_view key, std::vector<std::string> figures);

// Case changes of UTF-8 text by the rules of a language ("tr" maps i to İ,
// "ru" handles Cyrillic, "" the language-neutral rules). Malformed UTF-8
// comes out with U+FFFD in place of the bad bytes.
std::string ToUpperCase(std::string_view text, std::string_view langCode);
std::string ToLowerCase(std::string_view text, std::string_view langCode);

}  // namespace Oskvane::GameKit
