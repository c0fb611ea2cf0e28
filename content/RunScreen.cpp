// The joystick and the run screen.
#include <memory>

#include "content/InterfaceParts.h"
#include "content/JoyLook.h"
#include "content/Languages.h"
#include "content/ScreenParts.h"
#include "content/Screens.h"
#include "content/UiArt.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelController.h"
#include "game/ui/GameUI.h"
#include "game/ui/HandTween.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/StickKeys.h"
#include "kit/input/Joy.h"

namespace Harrowmere::Content::ScreenParts {

using namespace engine;
using Oskvane::GameKit::Joy;
namespace I = Interface;

namespace {

// In canvas units. The bar's panel, its rounding of half the height (22) and the smaller fill
// picture are all derived from this size.
constexpr Vector2 kBar{700.0f, 44.0f};
constexpr float kBarY = -210.0f;  // below the top row
constexpr Color kBarBack{0.1f, 0.12f, 0.16f, 0.55f};

// The hand swinging over a caption: the run's and the first level's hint.
// The caption has room for two lines: in most languages it takes them.
GameObject& Hint(World& world, Transform& parent, const char* name, float y, std::string_view caption) {
    // Also the offset of the hand's box from the hint's bottom, so a taller caption lifts the hand
    // with it. The whole hint is 130 + 220 = 350 high.
    constexpr float kCaption = 130.0f;
    ui::RectTransform& hint = I::Element(world, parent, name, {0.5f, 0.0f}, {0.0f, y}, {900.0f, kCaption + 220.0f});
    ui::RectTransform& text = I::Element(world, hint.transform(), "Caption", {0.5f, 0.0f}, {0.0f, 0.0f}, {900.0f, kCaption});
    I::LocalisedLabel(world, text.transform(), "Text", Look::kButton, caption, true);
    ui::RectTransform& swing = I::Element(world, hint.transform(), "Swing", {0.5f, 0.0f}, {0.0f, kCaption}, {200.0f, 200.0f});
    ui::RectTransform& hand = I::Element(world, swing.transform(), "Hand", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
    I::Picture(hand, UiArt::kHand, {1.0f, 1.0f, 1.0f, 1.0f});
    hand.gameObject().AddComponent<Drumlisk::HandTween>();
    return hint.gameObject();
}

}  // namespace

// Returned rather than stored in the hub, so the caller has to keep the reference if it wants to
// show or hide the hint.
GameObject& BuildFirstLevelHint(World& world, Transform& parent) {
    return Hint(world, parent, "PreHint", 60.0f, Labels::FirstLevelHint);
}

void BuildJoystick(const Canvas& c) {
    ui::RectTransform& area = I::Stretch(c.world, c.root, "JoyArea");
    I::Picture(area, "", {1.0f, 1.0f, 1.0f, 0.0f}, true);  // invisible, but it takes the finger anywhere
    ui::RectTransform& ring = I::Element(c.world, area.transform(), "Ring", {0.5f, 0.2f}, {0.0f, 0.0f}, {260.0f, 260.0f});
    ui::Image& ringImage = I::Picture(ring, UiArt::kDisc, {1.0f, 1.0f, 1.0f, 0.3f});
    ui::RectTransform& knob = I::Element(c.world, area.transform(), "Knob", {0.5f, 0.2f}, {0.0f, 0.0f}, {120.0f, 120.0f});
    ui::Image& knobImage = I::Picture(knob, UiArt::kDisc, {1.0f, 1.0f, 1.0f, 0.85f});

    // Before the stick: it reads the keys in the same frame.
    StickKeys& keys = area.gameObject().AddComponent<StickKeys>();
    Joy& joy = area.gameObject().AddComponent<Joy>();
    keys.joy = &joy;
    // A swipe: the squad follows the finger sideways (docs/level.md says why).
    joy.constrained = false;
    joy.continuous = false;
    joy.movable = &knob.gameObject();
    joy.background = &ring.gameObject();
    // Joy gets the knob and ring as objects, JoyLook the Image components on them; both must refer
    // to the same pair.
    JoyLook& look = area.gameObject().AddComponent<JoyLook>();
    look.joy = &joy;
    look.ring = &ringImage;
    look.knob = &knobImage;
    // The canvas is passed as const, but its members are references, so the parts can still fill
    // in the hub through it.
    c.ui.joy = &joy;
}

// Everything here hangs under the one RunScreen object, so switching that off hides button, bar,
// badge and hint together. The joystick's area is a sibling under the canvas root and is not
// affected.
void BuildRunScreen(const Canvas& c) {
    ui::RectTransform& screen = I::Stretch(c.world, c.root, "RunScreen");
    c.ui.gameScreen = &screen.gameObject();

    ui::Button& pause = I::IconButton(c.world, screen.transform(), Controls::kPause, {0.0f, 1.0f},
                                      {Look::kMargin, Look::kTopRowY}, Look::kIconButton, UiArt::kPause);
    // The listener holds a handle and tests it on each click, so a click after the menu is gone
    // does nothing.
    pause.onClick.AddListener([menu = Handle<PauseMenu>(&c.pause)] {
        if (menu) menu->Open();
    });

    // The shift of 40 to the right gives room to the level badge, which is placed to the left of
    // the bar's start.
    ui::RectTransform& back = I::Element(c.world, screen.transform(), "ProgressBack", {0.5f, 1.0f}, {40.0f, kBarY}, kBar);
    I::Picture(back, UiArt::Panel(kBar, kBar.y * 0.5f, false), kBarBack);
    ui::RectTransform& fill = I::Stretch(c.world, back.transform(), "ProgressFill");
    // On a stretched rect the size delta adds to the parent's size: 700 × 44 becomes 688 × 32, an
    // even border of 6.
    fill.SetSizeDelta({-12.0f, -12.0f});
    // Drawn for the same 688 × 32, so the 12 here and in the size delta must change together.
    ui::Image& bar = I::Picture(fill, UiArt::Panel(kBar - Vector2(12.0f), (kBar.y - 12.0f) * 0.5f, false), Look::kGold);
    // The picture keeps its full size and only the shown share changes: an amount of 0.5 uncovers
    // the left 344 units. It starts empty, and the hub's pointer is the way to fill it.
    bar.SetType(ui::Image::Type::Filled);
    bar.SetFillMethod(ui::Image::FillMethod::Horizontal);
    bar.SetFillOrigin(ui::Image::Left);
    bar.SetFillAmount(0.0f);
    c.ui.progress = &bar;

    // The level's number in a disc at the bar's start.
    ui::RectTransform& badge = I::Element(c.world, back.transform(), "LevelBadge", {0.0f, 0.5f}, {-90.0f, 0.0f}, {110.0f, 110.0f});
    I::Picture(badge, UiArt::kDisc, Look::kPanel);
    c.ui.levelIndex = &I::Label(c.world, badge.transform(), ScreenTexts::kRunLevel, Look::kButton);

    c.ui.hint = &Hint(c.world, screen.transform(), "SteerHint", 200.0f, Labels::SteerHint);
}

}  // namespace Harrowmere::Content::ScreenParts
