/*
 * Builds interface pieces in layers: Element and Stretch create a placed object, Picture and Label
 * put something visible on it, and the button and switch builders add the control on top. Each
 * builder returns a reference to a component, so callers can adjust it or parent more objects to
 * it. Touches are meant for one object per control: the backing picture takes the pointer, while
 * labels, icons and slashes let it through. RegisterFont supplies the font resource that labels
 * refer to by name.
 */
#include "content/InterfaceParts.h"

#include <string>

#include "content/UiArt.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "kit/text/StringRead.h"

namespace Harrowmere::Content::Interface {

using namespace engine;

namespace {
// A shadow a twentieth of the label's size keeps it legible on any colour.
constexpr Color kLabelShadow{0.05f, 0.05f, 0.12f, 0.8f};
// Glyphs are baked this high and scaled: the largest labels stay sharp.
constexpr float kFontPixels = 72.0f;
// An absolute system path: where the file can't be loaded, RegisterFont registers nothing.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Icon buttons: a dark disc that reads over sky, grass and track alike.
constexpr Color kIconDisc{0.08f, 0.10f, 0.18f, 0.55f};
constexpr Color kSlash{0.95f, 0.22f, 0.2f, 1.0f};
constexpr float kIconShare = 0.6f;  // of the disc

// Pressed a shade darker, disabled greyed down to half.
ui::ColorBlock ButtonTints() {
    ui::ColorBlock c;
    c.normalColor = {1.0f, 1.0f, 1.0f, 1.0f};
    c.pressedColor = {0.8f, 0.8f, 0.8f, 1.0f};
    c.disabledColor = {0.5f, 0.5f, 0.55f, 1.0f};
    return c;
}

// The disc takes the pointer and the glyph does not, so a touch on the icon still reaches the
// control that the caller adds to the disc. A diameter of 100 gives an icon 60 across.
ui::RectTransform& IconDisc(World& world, Transform& parent, const char* name, Vector2 anchor, Vector2 pos, float diameter,
                            const char* icon) {
    ui::RectTransform& disc = Element(world, parent, name, anchor, pos, {diameter, diameter});
    Picture(disc, UiArt::kDisc, kIconDisc, true);
    ui::RectTransform& glyph = Element(world, disc.transform(), "Icon", {0.5f, 0.5f}, {0.0f, 0.0f},
                                       Vector2(diameter * kIconShare));
    Picture(glyph, icon, {1.0f, 1.0f, 1.0f, 1.0f});
    return disc;
}

}  // namespace

// Does nothing if the name is already registered. The static also remembers a failed bake, so
// later calls don't try again, and if the resource has been dropped, the next call registers the
// same baked font.
void RegisterFont() {
    if (Resources::Load<Font>(kFont)) return;
    // Baked once a process: a bake that fails says why in the log once, and
    // the labels fall back to the renderer's default font.
    static const std::shared_ptr<Font> font = Font::Load(kFontPath, kFontPixels);
    if (font) Resources::Register<Font>(kFont, font);
}

ui::Canvas& BuildCanvas(World& world, const char* name) {
    GameObject& go = world.CreateGameObject(name);
    go.AddComponent<ui::RectTransform>();
    return go.AddComponent<ui::Canvas>();
}

// Equal minimum and maximum anchors make the size delta the element's actual size. With the pivot
// at the same point, the offset runs from edge to edge: anchor {1, 0} with pos {-20, 30} leaves 20
// units to the parent's right edge and 30 to its bottom.
ui::RectTransform& Element(World& world, Transform& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject& go = world.CreateGameObject(name, &parent);
    auto& rt = go.AddComponent<ui::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

// With the anchors on opposite corners, the size delta is added to the parent's size, so zero
// keeps the element exactly as large as its parent, even when that is resized.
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
    text.SetFont(kFont);
    text.SetFontSize(fontSize);
    text.SetAlignment(ui::TextAnchor::MiddleCenter);
    // A label covers its whole parent, so as a pointer target it would lie in front of the button
    // it captions.
    text.SetRaycastTarget(false);
    ui::Shadow& shadow = go.AddComponent<ui::Shadow>();
    // The cast keeps the fraction: size 64 gives 3.2, where integer division would give 3.
    const float d = static_cast<float>(fontSize) / 20.0f;
    shadow.SetEffectDistance({d, -d});
    shadow.SetEffectColor(kLabelShadow);
    return text;
}

// Sets no text itself: StringRead gets the label as its target and its own copy of the key, so the
// caller's view need not outlive this call.
ui::Text& LocalisedLabel(World& world, Transform& parent, const char* name, int fontSize, std::string_view key,
                         bool upper) {
    ui::Text& text = Label(world, parent, name, fontSize);
    auto& read = text.gameObject().AddComponent<Oskvane::GameKit::StringRead>();
    read.target = &text;
    read.id = std::string(key);
    read.caseType = upper ? Oskvane::GameKit::StringRead::CaseTypes::Upper : Oskvane::GameKit::StringRead::CaseTypes::None;
    return text;
}

ui::Image& Picture(ui::RectTransform& rt, const std::string& sprite, const Color& color, bool takesPointer) {
    ui::Image& image = rt.gameObject().AddComponent<ui::Image>();
    if (!sprite.empty()) image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(takesPointer);
    return image;
}

ui::Image& Backing(World& world, Transform& parent, Vector2 anchor, Vector2 pos, Vector2 size, const Color& color) {
    ui::RectTransform& rt = Element(world, parent, "Backing", anchor, pos, size);
    // The rounding follows the height but stops at 50: a height of 100 gives 40, a height of 200
    // gives 50 instead of 80.
    return Picture(rt, UiArt::Panel(size, std::min(size.y * 0.4f, 50.0f), false), color);
}

ui::Button& TextButton(World& world, Transform& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size,
                       const Color& color) {
    ui::RectTransform& rt = Element(world, parent, name, anchor, pos, size);
    // Taking the shorter side keeps the rounding in proportion on wide and tall buttons alike: 560
    // by 170 gives 51.
    Picture(rt, UiArt::Panel(size, std::min(size.x, size.y) * 0.3f, true), color, true);
    ui::Button& button = rt.gameObject().AddComponent<ui::Button>();
    button.SetColors(ButtonTints());
    return button;
}

ui::Button& IconButton(World& world, Transform& parent, const char* name, Vector2 anchor, Vector2 pos, float diameter,
                       const char* icon) {
    ui::Button& button = IconDisc(world, parent, name, anchor, pos, diameter, icon).gameObject().AddComponent<ui::Button>();
    button.SetColors(ButtonTints());
    return button;
}

ui::Toggle& OffSwitch(World& world, Transform& parent, const char* name, Vector2 anchor, Vector2 pos, float diameter,
                      const char* icon) {
    ui::RectTransform& disc = IconDisc(world, parent, name, anchor, pos, diameter, icon);
    // Created after the icon so that it is drawn over it, and slightly larger: on a disc of 100
    // the slash is 70 across and the icon 60.
    ui::RectTransform& slash = Element(world, disc.transform(), "Off", {0.5f, 0.5f}, {0.0f, 0.0f}, Vector2(diameter * 0.7f));
    ui::Image& mark = Picture(slash, UiArt::kSlash, kSlash);
    ui::Toggle& toggle = disc.gameObject().AddComponent<ui::Toggle>();
    toggle.SetColors(ButtonTints());
    // As the toggle's graphic, the slash is shown or hidden with the toggle's state, while the
    // icon beneath stays visible.
    toggle.SetGraphic(&mark);
    return toggle;
}

}  // namespace Harrowmere::Content::Interface
