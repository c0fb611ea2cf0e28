#pragma once
// Shows one localised string, with optional prefix, postfix and case change,
// on the "text" property of another component. Refreshes whenever it is
// enabled (once started) and on every LanguageManager::onReload. A target
// without a "text" property is left alone.
#include <string>
#include <string_view>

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

    void Change(std::string newId);
    void Change(std::string newId, std::string newPostfix);
    void Change(std::string newId, std::string newPrefix, std::string newPostfix);
    void Reload() { Refresh(); }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Refresh();

    // The target, once Start found a "text" property on it.
    engine::Handle<engine::Component> textProperty;
};

// Case changes of UTF-8 text by the rules of a language ("tr" maps i to İ,
// "ru" handles Cyrillic, "" the language-neutral rules). Malformed UTF-8
// comes out with U+FFFD in place of the bad bytes.
std::string ToUpperCase(std::string_view text, std::string_view langCode);
std::string ToLowerCase(std::string_view text, std::string_view langCode);

}  // namespace Oskvane::GameKit
