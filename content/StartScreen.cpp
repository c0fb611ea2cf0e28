// The start screen: the level label, the switches and the menu button, the
// shop's three buttons, the play button, the first level's hint.
#include <string>

#include "content/BossLevelMark.h"
#include "content/InterfaceParts.h"
#include "content/Languages.h"
#include "content/ScreenParts.h"
#include "content/Screens.h"
#include "content/UiArt.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ui/ColorLookUp.h"
#include "game/ui/GameUI.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/TextKeys.h"

namespace Harrowmere::Content::ScreenParts {

using namespace engine;
namespace I = Interface;

namespace {

// Taller than the play button is wide a third: the caption, two lines of
// what the level gives, and the price; its top stays under the grid.
using Look::kShopButton;
using Look::kShopGap;
using Look::kShopY;
constexpr float kMarkerSize = 72.0f;
constexpr float kLineWidth = 300.0f;  // the button's texts, inside its rounded corners
constexpr int kInfo = 36;             // the small print's floor
constexpr int kCaption = 40;          // "INCOME LV.50" in bold fits the line width
constexpr float kCaptionTop = 14.0f;  // under the button's top edge

struct ShopButton {
    ui::Button* button;
    ui::Text* caption;
    ui::Text* price;
    ui::Text* info;  // what the level gives
    ui::Text* when;  // and when it pays
    GameObject* marker;
};

// The graphic dims with the button's disabled tint, keeping its hue.
void DimWith(ui::Graphic& graphic, ui::Button& button) {
    ColorLookUp& look = graphic.gameObject().AddComponent<ColorLookUp>();
    look.lookButton = &button;
    look.targetGraphic = &graphic;
}

// A small line of the button, filled by the screens from the table's `key`.
ui::Text& InfoLine(World& world, Transform& button, const char* name, float top, std::string_view key) {
    ui::RectTransform& box = I::Element(world, button, name, {0.5f, 1.0f}, {0.0f, top}, {kLineWidth, 48.0f});
    return I::LocalisedLabel(world, box.transform(), "Text", kInfo, key, false);
}

// A shop button: its caption over what the level gives, a coin and the
// price, and in its corner the marker, a red dot with a white "!", shown
// while it can be bought. Its labels and coin grey while it cannot. The
// caption is the table's word or text `key`; `info` and `when` the keys of
// the lines under it, none for none.
ShopButton Shop(World& world, Transform& parent, const char* name, float x, const Color& color, std::string_view key,
                std::string_view info = {}, std::string_view when = {}) {
    ui::Button& button = I::TextButton(world, parent, name, {0.5f, 0.0f}, {x, kShopY}, kShopButton, color);
    Transform& t = button.transform();
    ui::RectTransform& top = I::Element(world, t, "Caption", {0.5f, 1.0f}, {0.0f, -kCaptionTop}, {kLineWidth, 60.0f});
    ShopButton made{&button, &I::LocalisedLabel(world, top.transform(), "Text", kCaption, key, true), nullptr,
                    nullptr, nullptr, nullptr};
    if (!info.empty()) made.info = &InfoLine(world, t, "Info", -80.0f, info);
    if (!when.empty()) made.when = &InfoLine(world, t, "When", -126.0f, when);
    ui::RectTransform& coin = I::Element(world, t, "Coin", {0.5f, 0.0f}, {-95.0f, 55.0f}, {70.0f, 70.0f});
    ui::Image& coinPicture = I::Picture(coin, UiArt::kCoin, Look::kGold);
    ui::RectTransform& priceBox = I::Element(world, t, "Price", {0.5f, 0.0f}, {35.0f, 45.0f}, {190.0f, 90.0f});
    made.price = &I::Label(world, priceBox.transform(), "Text", Look::kButton);
    for (ui::Graphic* g : {static_cast<ui::Graphic*>(made.caption), static_cast<ui::Graphic*>(made.price),
                           static_cast<ui::Graphic*>(made.info), static_cast<ui::Graphic*>(made.when),
                           static_cast<ui::Graphic*>(&coinPicture)})
        if (g) DimWith(*g, button);
    // Over the corner, its bottom at the caption's top: a caption as wide as
    // its line ("INCOME LV.50") reaches the corner, so beside it there is no room.
    ui::RectTransform& marker = I::Element(world, t, "Marker", {1.0f, 1.0f}, {18.0f, kMarkerSize - kCaptionTop},
                                           {kMarkerSize, kMarkerSize});
    I::Picture(marker, UiArt::kDisc, Look::kMarker);
    I::Label(world, marker.transform(), "Mark", 50).SetText("!");
    made.marker = &marker.gameObject();
    return made;
}

// Over the shop's buttons, on a dark band so it reads over the grid: why
// the shop sells nothing this session. Hidden until the screens show it.
GameObject& ShopNotice(World& world, Transform& screen) {
    ui::RectTransform& band = I::Element(world, screen, "ShopNoticeBand", {0.5f, 0.0f}, {0.0f, 590.0f}, {1000.0f, 120.0f});
    I::Picture(band, UiArt::Panel({1000.0f, 120.0f}, 40.0f, false), Look::kPanel);
    ui::RectTransform& text = I::Element(world, band.transform(), "Caption", {0.5f, 0.5f}, {0.0f, 0.0f}, {960.0f, 110.0f});
    I::LocalisedLabel(world, text.transform(), ScreenTexts::kShopNotice, Look::kCaption, Labels::ShopClosed, false)
        .SetColor(Look::kLose);
    band.gameObject().SetActive(false);
    return band.gameObject();
}

// Links a click to one GameUI method. The method is a template argument, so the listener stores
// nothing but a handle, and it tests that handle at each click: once the GameUI is gone, the click
// does nothing.
template <void (GameUI::*Op)()>
void Wire(ui::Button& button, GameUI& ui) {
    button.onClick.AddListener([h = Handle<GameUI>(&ui)] {
        if (h) (h.Get()->*Op)();
    });
}

// A shop button: its purchase, and the answer to a press while it cannot buy.
template <void (GameUI::*Op)()>
void WireShop(ui::Button& button, GameUI& ui) {
    Wire<Op>(button, ui);
    button.onRefused.AddListener([h = Handle<GameUI>(&ui), b = Handle<ui::Button>(&button)] {
        if (h && b) h->Refuse(*b);
    });
}

void TopRow(const Canvas& c, Transform& screen) {
    // One icon plus a gap of 20 units; the three controls stand at zero, one and two steps from
    // the left margin.
    const float step = Look::kIconButton + 20.0f;
    ui::Toggle& vibration = I::OffSwitch(c.world, screen, Controls::kVibration, {0.0f, 1.0f},
                                         {Look::kMargin, Look::kTopRowY}, Look::kIconButton, UiArt::kVibrate);
    ui::Toggle& sound = I::OffSwitch(c.world, screen, Controls::kSound, {0.0f, 1.0f},
                                     {Look::kMargin + step, Look::kTopRowY}, Look::kIconButton, UiArt::kSpeaker);
    ui::Button& menu = I::IconButton(c.world, screen, Controls::kMenu, {0.0f, 1.0f},
                                     {Look::kMargin + step * 2.0f, Look::kTopRowY}, Look::kIconButton, UiArt::kMenu);
    // The listener drops the toggle's new value and only reports that a change happened. The sound
    // switch below works the same way.
    vibration.onValueChanged.AddListener([h = Handle<GameUI>(&c.ui)](bool) {
        if (h) h->VibrationChange();
    });
    sound.onValueChanged.AddListener([h = Handle<GameUI>(&c.ui)](bool) {
        if (h) h->SoundChange();
    });
    // Unlike the two switches, this button goes to the PauseMenu and leaves GameUI out.
    menu.onClick.AddListener([h = Handle<PauseMenu>(&c.pause)] {
        if (h) h->Open();
    });
    c.ui.vibrationToggle = &vibration;
    c.ui.soundToggle = &sound;
}

// Under the level label on every fifth level: the boss waits in the arena.
void BuildBossMark(World& world, Transform& screen) {
    constexpr Vector2 size{620.0f, 90.0f};
    ui::RectTransform& mark = I::Element(world, screen, kBossMark, {0.5f, 1.0f}, {0.0f, -355.0f}, size);
    I::Picture(mark, UiArt::Panel(size, 36.0f, false), Look::kBoss);
    I::LocalisedLabel(world, mark.transform(), "Text", Look::kButton, Labels::BossLevel, true);
    screen.gameObject().AddComponent<BossLevelMark>().mark = &mark.gameObject();
}

}  // namespace

void BuildStartScreen(const Canvas& c) {
    ui::RectTransform& screen = I::Stretch(c.world, c.root, "StartScreen");
    Transform& s = screen.transform();
    c.ui.preScreen = &screen.gameObject();
    TopRow(c, s);

    // On the first level the game rig shows the first walls' numbers here.
    I::Backing(c.world, s, {0.5f, 1.0f}, {0.0f, -215.0f}, {940.0f, 130.0f}, Look::kBanner);
    ui::RectTransform& level = I::Element(c.world, s, "Level", {0.5f, 1.0f}, {0.0f, -215.0f}, {900.0f, 130.0f});
    c.ui.levelNumber = &I::LocalisedLabel(c.world, level.transform(), ScreenTexts::kLevelNumber, Look::kTitle,
                                          TextKeys::Level, false);
    BuildBossMark(c.world, s);

    const float x = kShopButton.x + kShopGap;
    const ShopButton soldier = Shop(c.world, s, Controls::kSoldier, -x, Look::kSoldier, Labels::Soldier);
    const ShopButton upgrade = Shop(c.world, s, Controls::kUpgrade, 0.0f, Look::kPower, TextKeys::PowerLevel,
                                    TextKeys::PowerInfo);
    const ShopButton income = Shop(c.world, s, Controls::kIncome, x, Look::kIncome, TextKeys::IncomeLevel,
                                   TextKeys::IncomeRate, TextKeys::IncomeWhen);
    c.ui.soldierButton = soldier.button;
    c.ui.soldierButtonText = soldier.price;
    c.ui.soldierButtonNotification = soldier.marker;
    c.ui.upgradeButton = upgrade.button;
    c.ui.upgradeLevelText = upgrade.caption;
    c.ui.upgradeButtonText = upgrade.price;
    c.ui.upgradeInfoText = upgrade.info;
    c.ui.upgradeButtonNotification = upgrade.marker;
    c.ui.incomeButton = income.button;
    c.ui.incomeLevelText = income.caption;
    c.ui.incomeButtonText = income.price;
    c.ui.incomeInfoText = income.info;
    c.ui.incomeWhenText = income.when;
    c.ui.incomeButtonNotification = income.marker;
    WireShop<&GameUI::BuySoldier>(*soldier.button, c.ui);
    WireShop<&GameUI::BuyUpgrade>(*upgrade.button, c.ui);
    WireShop<&GameUI::BuyIncome>(*income.button, c.ui);

    ui::Button& play = I::TextButton(c.world, s, Controls::kPlay, {0.5f, 0.0f}, {0.0f, Look::kMainButtonY},
                                     Look::kMainButton, Look::kPlay);
    I::LocalisedLabel(c.world, play.transform(), "Text", 80, Labels::Play, true);
    Wire<&GameUI::Play>(play, c.ui);
    c.ui.playButton = &play;

    c.ui.preHint = &BuildFirstLevelHint(c.world, s);
    c.ui.shopNotice = &ShopNotice(c.world, s);
}

}  // namespace Harrowmere::Content::ScreenParts
