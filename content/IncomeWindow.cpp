/*
 * Assembles a modal offer window as nested UI objects and hands back the component that drives it.
 * A full-size holder carries PassiveIncome, and the veil and the panel hang below it, so showing
 * or hiding the window leaves the component's own object active. The component receives pointers
 * to the window and its offer text, and the collect button calls back into it.
 */
#include "content/IncomeWindow.h"

#include "content/InterfaceParts.h"
#include "content/Languages.h"
#include "content/Screens.h"
#include "content/UiArt.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/PassiveIncome.h"
#include "game/ui/TextKeys.h"

namespace Harrowmere::Content {

using namespace engine;

namespace {
constexpr Color kVeil{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kPanel{0.13f, 0.17f, 0.30f, 0.97f};
constexpr Color kTitle{1.0f, 0.82f, 0.25f, 1.0f};
constexpr Color kCollect{0.30f, 0.75f, 0.25f, 1.0f};
constexpr Vector2 kPanelSize{920.0f, 760.0f};
constexpr Vector2 kButtonSize{560.0f, 170.0f};
}  // namespace

PassiveIncome& BuildIncomeWindow(World& world, Transform& canvas) {
    GameObject& holder = Interface::Stretch(world, canvas, "PassiveIncome").gameObject();
    PassiveIncome& income = holder.AddComponent<PassiveIncome>();

    ui::RectTransform& window = Interface::Stretch(world, holder.transform(), "IncomeWindow");
    window.gameObject().AddComponent<ui::Image>().SetColor(kVeil);
    // The panel is 760 high, and its parts stack without overlap: measured from its bottom edge,
    // the button spans 50 to 220, the offer text 270 to 570 and the title 610 to 720.
    ui::RectTransform& panel = Interface::Element(world, window.transform(), "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, kPanelSize);
    Interface::Picture(panel, UiArt::Panel(kPanelSize, 60.0f, false), kPanel, true);

    ui::RectTransform& titleBox = Interface::Element(world, panel.transform(), "Title", {0.5f, 1.0f}, {0.0f, -40.0f}, {860.0f, 110.0f});
    Interface::LocalisedLabel(world, titleBox.transform(), "Text", 80, Labels::IncomeTitle, true).SetColor(kTitle);

    ui::RectTransform& infoBox = Interface::Element(world, panel.transform(), "Info", {0.5f, 0.5f}, {0.0f, 40.0f}, {820.0f, 300.0f});
    // The screens fill its figures (the coins, the hours) when the offer is made.
    ui::Text& info = Interface::LocalisedLabel(world, infoBox.transform(), "Text", 64, TextKeys::IncomeOffer, false);

    ui::Button& collect = Interface::TextButton(world, panel.transform(), Controls::kCollect, {0.5f, 0.0f}, {0.0f, 50.0f},
                                                kButtonSize, kCollect);
    Interface::LocalisedLabel(world, collect.transform(), "Text", 64, Labels::IncomeCollect, true);
    // The listener holds a handle and tests it at each click, so a click that comes after the
    // component is gone does nothing.
    collect.onClick.AddListener([handle = Handle<PassiveIncome>(&income)] {
        if (handle) handle->Next();
    });

    income.window = &window.gameObject();
    income.info = &info;
    // Only the window is switched off; deactivating the holder would take PassiveIncome down with
    // it.
    window.gameObject().SetActive(false);
    return income;
}

}  // namespace Harrowmere::Content
