#include "content/InterfaceParts.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "kit/text/StringRead.h"

namespace Harrowmere::Content::Interface {

using namespace engine;

namespace {
// A shadow a twentieth of the label's size keeps it legible on any colour.
constexpr Color kLabelShadow{0.05f, 0.05f, 0.12f, 0.8f};
}  // namespace

ui::Canvas& BuildCanvas(World& world, const char* name) {
    GameObject& go = world.CreateGameObject(name);
    go.AddComponent<ui::RectTransform>();
    return go.AddComponent<ui::Canvas>();
}

ui::RectTransform& Element(World& world, Transform& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject& go = world.CreateGameObject(name, &parent);
    auto& rt = go.AddComponent<ui::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

ui::RectTransform& Stretch(World& world, Transform& parent, const char* name) {
    GameObject& go = world.CreateGameObject(name, &parent);
    auto& rt = go.AddComponent<ui::RectTransform>();
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt.SetSizeDelta({0.0f, 0.0f});
    rt.SetAnchoredPosition({0.0f, 0.0f});
    return rt;
}

ui::Text& Label(World& world, Transform& parent, const char* name, int fontSize) {
    GameObject& go = Stretch(world, parent, name).gameObject();
    ui::Text& text = go.AddComponent<ui::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(ui::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    ui::Shadow& shadow = go.AddComponent<ui::Shadow>();
    const float d = static_cast<float>(fontSize) / 20.0f;
    shadow.SetEffectDistance({d, -d});
    shadow.SetEffectColor(kLabelShadow);
    return text;
}

ui::Text& LocalisedLabel(World& world, Transform& parent, const char* name, int fontSize, std::string_view key,
                         bool upper) {
    ui::Text& text = Label(world, parent, name, fontSize);
    auto& read = text.gameObject().AddComponent<Oskvane::GameKit::StringRead>();
    read.target = &text;
    read.id = std::string(key);
    read.caseType = upper ? Oskvane::GameKit::StringRead::CaseTypes::Upper : Oskvane::GameKit::StringRead::CaseTypes::None;
    return text;
}

}  // namespace Harrowmere::Content::Interface
