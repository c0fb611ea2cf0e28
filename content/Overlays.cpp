// What lies over the screens: the coin counter, the tutorial, the pause
// menu and the warning that the progress is not being saved.
#include <algorithm>
#include <string>

#include "content/InterfaceParts.h"
#include "content/Languages.h"
#include "content/ScreenParts.h"
#include "content/Screens.h"
#include "content/UiArt.h"
#include "content/Palette.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/inventory/Inventory.h"
#include "game/ui/CoinsHolder.h"
#include "game/ui/GameUI.h"
#include "game/ui/InvertedMaskImage.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SaveWarning.h"
#include "game/ui/Tutorial.h"

namespace Harrowmere::Content::ScreenParts {

using namespace engine;
namespace I = Interface;

namespace {

// --- the tutorial ---------------------------------------------------------------------

constexpr Vector2 kTutorialWindow{900.0f, 1020.0f};
constexpr float kUnitSize = 170.0f;
constexpr float kUnitX = 130.0f;  // the sliding unit starts at -x and stops on the other at +x

// A soldier of `grade` as the tutorial draws it: a disc in its grade's colour with the grade.
GameObject& Unit(World& world, Transform& picture, const char* name, float x, int grade, float size) {
    ui::RectTransform& unit = I::Element(world, picture, name, {0.5f, 0.5f}, {x, 0.0f}, {size, size});
    // The grade counts from 1, so it is lowered by one to index the colours; 0 would wrap round to
    // a huge index. The digit is half the disc's size: 85 for a disc of 170.
    I::Picture(unit, UiArt::kDisc, Palette::kGradeBody[static_cast<size_t>(grade - 1)]);
    I::Label(world, unit.transform(), "Grade", static_cast<int>(size * 0.5f)).SetText(std::to_string(grade));
    return unit.gameObject();
}

// Step 0: the screen dark but for the soldier button, which it points at.
void TutorialMask(const Canvas& c, Tutorial& tutorial, Transform& holder) {
    // The whole step hangs under this one object, which the tutorial gets as its mask, so
    // switching it off hides the hand and caption as well as the shade.
    ui::RectTransform& step = I::Stretch(c.world, holder, "Step0");
    Transform& t = step.transform();
    // The cut-out stands where the shop's soldier button does, 10 wider all
    // round, and is rounded as the button is (TextButton's corner radius).
    constexpr float kMargin = 10.0f;
    constexpr Vector2 kCut = Look::kShopButton + Vector2(2.0f * kMargin);
    constexpr float kButtonX = -(Look::kShopButton.x + Look::kShopGap);
    // The button stands one button width and one gap left of the centre. The y is that of its
    // lower edge, so taking off the margin extends the cut-out downwards, and the 20 added to the
    // size does the rest.
    ui::RectTransform& cut = I::Element(c.world, t, "CutOut", {0.5f, 0.0f}, {kButtonX, Look::kShopY - kMargin}, kCut);
    // Adding the margin to the corner radius keeps the gap an even 10 round the corners: a button
    // whose short side is 200 has corners of 60 and a cut-out of 70. The 0.3 must follow
    // TextButton if that changes.
    const float radius = std::min(Look::kShopButton.x, Look::kShopButton.y) * 0.3f + kMargin;
    I::Picture(cut, UiArt::Panel(kCut, radius, false), {1.0f, 1.0f, 1.0f, 1.0f});
    cut.gameObject().AddComponent<ui::Mask>().SetShowMaskGraphic(false);
    // The shade is the cut-out's child because a mask acts on what lies under it; the inverted
    // image darkens what is outside the shape. It is centred on the cut-out, not the screen, hence
    // a size that reaches 4000 units each way.
    ui::RectTransform& shade = I::Element(c.world, cut.transform(), "Shade", {0.5f, 0.5f}, {0.0f, 0.0f}, {8000.0f, 8000.0f});
    shade.gameObject().AddComponent<InvertedMaskImage>().SetColor({0.0f, 0.0f, 0.0f, 0.65f});

    ui::RectTransform& hand = I::Element(c.world, t, "Hand", {0.5f, 0.0f},
                                         {kButtonX, Look::kShopY + Look::kShopButton.y + 25.0f}, {170.0f, 170.0f});
    I::Picture(hand, UiArt::kHandDown, {1.0f, 1.0f, 1.0f, 1.0f});
    ui::RectTransform& text = I::Element(c.world, t, "Caption", {0.5f, 0.0f}, {0.0f, 750.0f}, {960.0f, 140.0f});
    I::LocalisedLabel(c.world, text.transform(), "Text", 76, Labels::TutorialBuy, true);
    tutorial.mask = &step.gameObject();
}

// Step 1: the window with the looping merge picture and its button.
void TutorialWindow(const Canvas& c, Tutorial& tutorial, Transform& holder) {
    ui::RectTransform& window = I::Stretch(c.world, holder, "Window");
    I::Picture(window, "", Look::kVeil, true);
    ui::RectTransform& panel = I::Element(c.world, window.transform(), "Panel", {0.5f, 0.5f}, {0.0f, 60.0f}, kTutorialWindow);
    I::Picture(panel, UiArt::Panel(kTutorialWindow, 60.0f, false), Look::kWindow);
    Transform& p = panel.transform();
    ui::RectTransform& title = I::Element(c.world, p, "Title", {0.5f, 1.0f}, {0.0f, -40.0f}, {820.0f, 220.0f});
    I::LocalisedLabel(c.world, title.transform(), "Text", 58, Labels::TutorialWindow, false).SetColor(Look::kGold);

    ui::RectTransform& picture = I::Element(c.world, p, "Picture", {0.5f, 1.0f}, {0.0f, -290.0f}, {800.0f, 300.0f});
    Transform& pic = picture.transform();
    // At 130 either side of the middle, two discs of 170 start with 90 between their edges. Both
    // are grade 1; the merged unit below is grade 2, 1.2 times as large, and stands where the
    // slide ends.
    tutorial.rightUnit = &Unit(c.world, pic, "RightUnit", kUnitX, 1, kUnitSize);
    tutorial.leftUnit = &Unit(c.world, pic, "LeftUnit", -kUnitX, 1, kUnitSize);
    tutorial.newUnit = &Unit(c.world, pic, "NewUnit", kUnitX, 2, kUnitSize * 1.2f);
    // The picture rises from local y 50 to 100 (Tutorial) over the new unit.
    ui::RectTransform& promoted = I::Element(c.world, pic, "Promoted", {0.5f, 0.5f}, {kUnitX + 120.0f, Tutorial::PromotedFromY},
                                             {110.0f, 110.0f});
    // Built by hand because I::Picture makes a ui::Image, while the tutorial is given a RawImage
    // here. Raycasts are off so that the picture can't catch a press.
    auto& chevrons = promoted.gameObject().AddComponent<ui::RawImage>();
    chevrons.SetTexture(UiArt::kChevrons);
    chevrons.SetColor(Look::kGold);
    chevrons.SetRaycastTarget(false);
    tutorial.promoted = &chevrons;

    ui::RectTransform& caption = I::Element(c.world, p, "Caption", {0.5f, 0.0f}, {0.0f, 250.0f}, {820.0f, 150.0f});
    I::LocalisedLabel(c.world, caption.transform(), "Text", Look::kCaption, Labels::TutorialMerge, false);
    ui::Button& ok = I::TextButton(c.world, p, Controls::kTutorialOk, {0.5f, 0.0f}, {0.0f, 60.0f}, {520.0f, 160.0f},
                                   Look::kPower);
    I::LocalisedLabel(c.world, ok.transform(), "Text", 70, Labels::TutorialOk, true);
    // The listener holds handles, tested on each press, so a press after their objects are gone
    // does nothing. Each is tested on its own, as the tutorial can advance without the screens.
    // The canvas c isn't captured: it is a parameter and may be gone by then.
    ok.onClick.AddListener([h = Handle<Tutorial>(&tutorial), ui = Handle<GameUI>(&c.ui)] {
        if (ui) ui->Click();
        if (h) h->NextStep();
    });
    tutorial.window = &window.gameObject();
}

// --- the pause menu ---------------------------------------------------------------------

constexpr Vector2 kPausePanel{880.0f, 1240.0f};
constexpr Vector2 kRow{740.0f, 130.0f};
constexpr Color kRowColor{0.2f, 0.25f, 0.42f, 1.0f};
constexpr Color kQuit{0.85f, 0.22f, 0.2f, 1.0f};
constexpr Color kWarningRed{0.72f, 0.10f, 0.10f, 0.95f};  // an alarm red, darker than the quit button

// Lays out what all the rows share and returns the row itself, so that callers can add a Toggle or
// Button to it and make its full width the control.
ui::RectTransform& Row(World& world, Transform& panel, const char* name, float y, std::string_view caption) {
    ui::RectTransform& row = I::Element(world, panel, name, {0.5f, 1.0f}, {0.0f, y}, kRow);
    I::Picture(row, UiArt::Panel(kRow, 40.0f, true), kRowColor, true);
    ui::RectTransform& left = I::Element(world, row.transform(), "Caption", {0.0f, 0.5f}, {40.0f, 0.0f}, {440.0f, kRow.y});
    I::LocalisedLabel(world, left.transform(), "Text", 56, caption, false).SetAlignment(ui::TextAnchor::MiddleLeft);
    return row;
}

// A row that is a switch, its box ticked while on.
ui::Toggle& SwitchRow(World& world, Transform& panel, const char* name, float y, std::string_view caption) {
    ui::RectTransform& row = Row(world, panel, name, y, caption);
    ui::RectTransform& box = I::Element(world, row.transform(), "Box", {1.0f, 0.5f}, {-40.0f, 0.0f}, {90.0f, 90.0f});
    I::Picture(box, UiArt::kFrame, {1.0f, 1.0f, 1.0f, 1.0f});
    ui::RectTransform& tick = I::Element(world, box.transform(), "Tick", {0.5f, 0.5f}, {0.0f, 0.0f}, {76.0f, 76.0f});
    ui::Image& mark = I::Picture(tick, UiArt::kCheck, Look::kGold);
    // The toggle sits on the row, not the box, so a press anywhere along the row switches it. The
    // tick is its graphic, shown while it is on.
    ui::Toggle& toggle = row.gameObject().AddComponent<ui::Toggle>();
    toggle.SetGraphic(&mark);
    return toggle;
}

// The method is a template argument, so one listener body serves different actions of the menu.
// The switch's new value is dropped, so the method called must find the state for itself.
template <void (PauseMenu::*Op)()>
void Wire(ui::Toggle& toggle, PauseMenu& menu) {
    toggle.onValueChanged.AddListener([h = Handle<PauseMenu>(&menu)](bool) {
        if (h) (h.Get()->*Op)();
    });
}
template <void (PauseMenu::*Op)()>
void Wire(ui::Button& button, PauseMenu& menu) {
    button.onClick.AddListener([h = Handle<PauseMenu>(&menu)] {
        if (h) (h.Get()->*Op)();
    });
}

}  // namespace

void BuildCoinCounter(const Canvas& c) {
    constexpr Vector2 kSize{340.0f, 110.0f};
    ui::RectTransform& counter = I::Element(c.world, c.root, "Coins", {1.0f, 1.0f}, {-Look::kMargin, Look::kTopRowY - 5.0f}, kSize);
    I::Picture(counter, UiArt::Panel(kSize, 55.0f, false), Look::kPanel);
    ui::RectTransform& coin = I::Element(c.world, counter.transform(), "Coin", {0.0f, 0.5f}, {12.0f, 0.0f}, {86.0f, 86.0f});
    I::Picture(coin, UiArt::kCoin, Look::kGold);
    // Right-aligned with its edge 28 from the counter's, so a longer number grows left towards the
    // coin. CoinsHolder gets the text; no figure is written here.
    ui::RectTransform& box = I::Element(c.world, counter.transform(), "Figure", {1.0f, 0.5f}, {-28.0f, 0.0f}, {220.0f, kSize.y});
    ui::Text& text = I::Label(c.world, box.transform(), ScreenTexts::kCoins, 64);
    text.SetAlignment(ui::TextAnchor::MiddleRight);
    counter.gameObject().AddComponent<CoinsHolder>().coinsText = &text;
}

void BuildTutorial(const Canvas& c) {
    // Part of the start screen: it goes with it when a run starts.
    Transform& start = c.ui.preScreen ? c.ui.preScreen->transform() : c.root;
    // The start screen and its soldier button must be built before this runs. Without the first,
    // the tutorial hangs from the root and doesn't leave with that screen; without the second, no
    // listener is added and buying doesn't end step 0.
    ui::RectTransform& holder = I::Stretch(c.world, start, "Tutorial");
    Tutorial& tutorial = holder.gameObject().AddComponent<Tutorial>();
    tutorial.groupHolder = &holder.gameObject();
    TutorialMask(c, tutorial, holder.transform());
    TutorialWindow(c, tutorial, holder.transform());
    c.ui.tutorial = &tutorial;
    // The mask points at the soldier button: its purchase is the step. The
    // screens' own listener (the purchase) runs first.
    if (ui::Button* buy = c.ui.soldierButton.Get())
        buy->onClick.AddListener([h = Handle<Tutorial>(&tutorial)] {
            // A press alone isn't enough: the count must be above 0, so a first purchase that is
            // refused leaves step 0 standing. Since the purchase runs first, the count is already
            // up to date. The step test keeps a later purchase from skipping the window.
            if (h && h->IsPlaying() && h->Step() == 0 && Inventory::Data().boughtSoldiers > 0) h->NextStep();
        });
    // Stopped before its first frame: the screens play it when it is due.
    tutorial.Stop();
}

// Fills in the PauseMenu that the canvas already has, rather than making one. Positions count down
// from the panel's top edge, so a new row means moving those below it.
void BuildPauseMenu(const Canvas& c, const std::vector<PauseMenu::Language>& languages) {
    PauseMenu& menu = c.pause;
    menu.screens = &c.ui;
    menu.languages = languages;
    ui::RectTransform& overlay = I::Stretch(c.world, c.root, "PauseMenu");
    I::Picture(overlay, "", Look::kVeil, true);
    menu.overlay = &overlay.gameObject();
    ui::RectTransform& panel = I::Element(c.world, overlay.transform(), "Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, kPausePanel);
    I::Picture(panel, UiArt::Panel(kPausePanel, 60.0f, false), Look::kWindow, true);
    Transform& p = panel.transform();

    ui::RectTransform& title = I::Element(c.world, p, "Title", {0.5f, 1.0f}, {0.0f, -45.0f}, {800.0f, 120.0f});
    I::LocalisedLabel(c.world, title.transform(), "Text", Look::kTitle, Labels::PauseTitle, true);
    ui::Button& resume = I::TextButton(c.world, p, Controls::kResume, {0.5f, 1.0f}, {0.0f, -195.0f}, {740.0f, 150.0f}, Look::kPower);
    I::LocalisedLabel(c.world, resume.transform(), "Text", 68, Labels::Resume, true);
    Wire<&PauseMenu::Resume>(resume, menu);

    // Rows are 130 high and set 150 apart, which leaves 20 between them: -375, -525, -675, -825.
    menu.soundToggle = &SwitchRow(c.world, p, Controls::kPauseSound, -375.0f, Labels::Sound);
    menu.vibrationToggle = &SwitchRow(c.world, p, Controls::kPauseVibration, -525.0f, Labels::Vibration);
    Wire<&PauseMenu::SoundChange>(*menu.soundToggle, menu);
    Wire<&PauseMenu::VibrationChange>(*menu.vibrationToggle, menu);

    ui::RectTransform& language = Row(c.world, p, Controls::kLanguage, -675.0f, Labels::Language);
    ui::Button& next = language.gameObject().AddComponent<ui::Button>();
    ui::RectTransform& name = I::Element(c.world, language.transform(), "Name", {1.0f, 0.5f}, {-40.0f, 0.0f}, {300.0f, kRow.y});
    menu.languageName = &I::Label(c.world, name.transform(), ScreenTexts::kLanguageName, 52);
    menu.languageName->SetAlignment(ui::TextAnchor::MiddleRight);
    menu.languageName->SetColor(Look::kGold);
    Wire<&PauseMenu::NextLanguage>(next, menu);

    ui::Toggle& full = SwitchRow(c.world, p, Controls::kFullScreen, -825.0f, Labels::FullScreen);
    menu.fullScreenToggle = &full;
    // This is the toggle's own object, so hiding it takes the caption and box along. The places
    // are fixed: the quit button doesn't move up to fill the gap.
    menu.fullScreenRow = &full.gameObject();
    Wire<&PauseMenu::FullScreenChange>(full, menu);

    ui::Button& quit = I::TextButton(c.world, p, Controls::kQuit, {0.5f, 1.0f}, {0.0f, -1000.0f}, {740.0f, 150.0f}, kQuit);
    I::LocalisedLabel(c.world, quit.transform(), "Text", 68, Labels::Quit, true);
    Wire<&PauseMenu::Quit>(quit, menu);
    // Closed last, once all the parts exist and are wired; the menu reaches it through its overlay
    // field.
    overlay.gameObject().SetActive(false);
}

void BuildSaveWarning(const Canvas& c) {
    // Under the level label (and the run's progress bar): in sight on every screen.
    constexpr Vector2 kSize{1000.0f, 170.0f};
    ui::RectTransform& banner = I::Element(c.world, c.root, "SaveWarningBanner", {0.5f, 1.0f}, {0.0f, -370.0f}, kSize);
    I::Picture(banner, UiArt::Panel(kSize, 40.0f, false), kWarningRed);
    ui::RectTransform& box = I::Element(c.world, banner.transform(), "Box", {0.5f, 0.5f}, {0.0f, 0.0f}, kSize - Vector2{60.0f, 20.0f});
    I::LocalisedLabel(c.world, box.transform(), ScreenTexts::kSaveWarning, Look::kCaption, Labels::SaveFailed, false);
    // The component goes on the root, not on the banner: the banner starts inactive, and a
    // component on an inactive object wouldn't run to show it.
    c.root.gameObject().AddComponent<SaveWarning>().banner = &banner.gameObject();
    banner.gameObject().SetActive(false);
}

}  // namespace Harrowmere::Content::ScreenParts
