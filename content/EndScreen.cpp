// The end screen: a won run's figures and the next button; a lost run's
// title and the restart button.
#include <string_view>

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
#include "game/ui/GameUI.h"
#include "game/ui/TextKeys.h"

namespace Harrowmere::Content::ScreenParts {

using namespace engine;
namespace I = Interface;

namespace {

// The figures read as a sum: the zombie coins and the win reward over the
// rule, their total under it, and apart below, dimmed, the wall coins that
// the total leaves out because they were paid on the way.
constexpr Vector2 kFigures{860.0f, 590.0f};
// The panel's top edge therefore lies at 330 + 590 = 920 above the bottom of the screen.
constexpr float kFiguresY = 330.0f;  // the panel's bottom, above the next button
// Also the step between the first two rows in Figures, which start at -122 and -208; a new height
// means moving the offsets below them too.
constexpr float kRowHeight = 86.0f;
constexpr Color kAside{0.70f, 0.74f, 0.86f, 1.0f};  // the walls' row: read, but not part of the sum
// Behind the titles: the scene there holds the arena floor or, after a
// loss, the next row's wall numbers.
void TitleBand(World& world, Transform& group, float top, float height) {
    // `top` is the band's upper edge, negative because it counts down from the top of the screen.
    // At 1020 the band is wider than the widest title line, which takes 1000.
    I::Backing(world, group, {0.5f, 1.0f}, {0.0f, top}, {1020.0f, height}, Look::kBanner);
}

// Borrowed pointers to one row's parts, so that Figures can recolour them or hand the number's
// label to GameUI once Row has returned.
struct FigureRow {
    ui::Text* caption;
    ui::Image* coin;
    ui::Text* figure;
    // Leaves the coin alone, so a dimmed row has to tint its coin separately.
    void SetColor(const Color& c) const {
        caption->SetColor(c);
        figure->SetColor(c);
    }
};

// A row of the figures: the caption on the left, a coin and the figure on the right.
FigureRow Row(World& world, Transform& panel, const char* name, float y, std::string_view caption, int size,
              float height = kRowHeight) {
    // `y` is the row's top edge, counted down from the panel's top. A row 760 wide, centred in the
    // 860 panel, leaves 50 at each side.
    ui::RectTransform& row = I::Element(world, panel, "Row", {0.5f, 1.0f}, {0.0f, y}, {760.0f, height});
    ui::RectTransform& left = I::Element(world, row.transform(), "Caption", {0.0f, 0.5f}, {0.0f, 0.0f}, {440.0f, height});
    ui::Text& label = I::LocalisedLabel(world, left.transform(), "Text", size, caption, false);
    label.SetAlignment(ui::TextAnchor::MiddleLeft);
    // The coin's right edge is 250 in from the row's right and the figure takes 230 of that, a gap
    // of 20. Its left edge falls at 760 - 250 - 64 = 446, just clear of the 440 caption, so
    // widening any one part means shifting the others.
    ui::RectTransform& coin = I::Element(world, row.transform(), "Coin", {1.0f, 0.5f}, {-250.0f, 0.0f}, {64.0f, 64.0f});
    ui::Image& picture = I::Picture(coin, UiArt::kCoin, Look::kGold);
    ui::RectTransform& right = I::Element(world, row.transform(), "Figure", {1.0f, 0.5f}, {0.0f, 0.0f}, {230.0f, height});
    // `name` goes to the number's label, not to the row: every row object is called "Row". The
    // label gets no text key, because its content is a number and not a translated phrase.
    ui::Text& figure = I::Label(world, right.transform(), name, size);
    figure.SetAlignment(ui::TextAnchor::MiddleRight);
    return {&label, &picture, &figure};
}

// Builds the panel from the top down at fixed offsets, and stores in GameUI each label whose text
// or number changes from run to run. `c` is const, but `c.ui` refers to the live GameUI, so the
// assignments reach it.
void Figures(const Canvas& c, Transform& g) {
    ui::RectTransform& panel = I::Element(c.world, g, "Figures", {0.5f, 0.0f}, {0.0f, kFiguresY}, kFigures);
    Transform& p = panel.transform();
    I::Picture(panel, UiArt::Panel(kFigures, 60.0f, false), Look::kPanel);
    ui::RectTransform& frags = I::Element(c.world, p, "Frags", {0.5f, 1.0f}, {0.0f, -22.0f}, {760.0f, 100.0f});
    c.ui.fragsTitle = &I::LocalisedLabel(c.world, frags.transform(), ScreenTexts::kFragsTitle, 76, TextKeys::Frags, false);
    c.ui.fragsTitle->SetColor(Look::kLose);
    // The title above ends at -22 - 100 = -122, exactly where this row starts.
    c.ui.fragsCoins = Row(c.world, p, ScreenTexts::kFragsCoins, -122.0f, Labels::EndZombies, Look::kButton).figure;
    c.ui.rewardCoins = Row(c.world, p, ScreenTexts::kRewardCoins, -208.0f, Labels::EndReward, Look::kButton).figure;
    // The reward row ends at -208 - 86 = -294 and the total starts at -312, so the 6 high rule has
    // 6 free on either side.
    ui::RectTransform& rule = I::Element(c.world, p, "Rule", {0.5f, 1.0f}, {0.0f, -300.0f}, {760.0f, 6.0f});
    I::Picture(rule, "", {1.0f, 1.0f, 1.0f, 0.35f});
    c.ui.totalCoins = Row(c.world, p, ScreenTexts::kTotalCoins, -312.0f, Labels::EndTotal, 72, 96.0f).figure;
    c.ui.totalCoins->SetColor(Look::kGold);

    // The total ends at -312 - 96 = -408; the further 16 down to -424 set this row apart from the
    // sum.
    const FigureRow walls = Row(c.world, p, ScreenTexts::kBlocksCoins, -424.0f, Labels::EndWalls, 48, 72.0f);
    walls.SetColor(kAside);
    // Still gold, so that it reads as the same coin, but at 0.6 alpha to match the dimmed text.
    walls.coin->SetColor({Look::kGold.r, Look::kGold.g, Look::kGold.b, 0.6f});
    c.ui.blocksCoins = walls.figure;
    // Ends at -554, which leaves 36 of the panel's 590 below it.
    ui::RectTransform& note = I::Element(c.world, p, "Note", {0.5f, 1.0f}, {0.0f, -494.0f}, {760.0f, 60.0f});
    ui::Text& noteText = I::LocalisedLabel(c.world, note.transform(), ScreenTexts::kBlocksNote, 36, Labels::EndWallsCollected, false);
    noteText.SetAlignment(ui::TextAnchor::MiddleLeft);
    noteText.SetColor(kAside);
}

// Fills the group shown after a win and records it in GameUI, so that it can be switched apart
// from the lose group under the same screen.
void BuildWin(const Canvas& c, Transform& screen) {
    ui::RectTransform& group = I::Stretch(c.world, screen, "WinGroup");
    Transform& g = group.transform();
    c.ui.winGroup = &group.gameObject();

    // Spans -180 to -440: 20 above the title's top at -200 and 20 below the end of the completed
    // line at -420. Moving either line means resizing the band.
    TitleBand(c.world, g, -180.0f, 260.0f);
    ui::RectTransform& title = I::Element(c.world, g, "Title", {0.5f, 1.0f}, {0.0f, -200.0f}, {960.0f, 110.0f});
    I::LocalisedLabel(c.world, title.transform(), "Text", Look::kTitle, Labels::WinTitle, true).SetColor(Look::kGold);
    ui::RectTransform& done = I::Element(c.world, g, "Completed", {0.5f, 1.0f}, {0.0f, -320.0f}, {1000.0f, 100.0f});
    c.ui.levelCompleted = &I::LocalisedLabel(c.world, done.transform(), ScreenTexts::kLevelCompleted, 70,
                                             TextKeys::LevelCompleted, false);
    Figures(c, g);

    ui::Button& next = I::TextButton(c.world, g, Controls::kNext, {0.5f, 0.0f}, {0.0f, Look::kMainButtonY},
                                     Look::kMainButton, Look::kPlay);
    I::LocalisedLabel(c.world, next.transform(), "Text", 80, Labels::Next, true);
    // The listener holds a handle and tests it on each click, so a click that comes after the
    // GameUI is gone does nothing.
    next.onClick.AddListener([h = Handle<GameUI>(&c.ui)] {
        if (h) h->Next();
    });
}

void BuildLose(const Canvas& c, Transform& screen) {
    ui::RectTransform& group = I::Stretch(c.world, screen, "LoseGroup");
    Transform& g = group.transform();
    c.ui.loseGroup = &group.gameObject();
    // The single title runs from -260 to -410, so this band, -240 to -430, keeps the same margin
    // of 20 as the win band.
    TitleBand(c.world, g, -240.0f, 190.0f);
    ui::RectTransform& title = I::Element(c.world, g, "Title", {0.5f, 1.0f}, {0.0f, -260.0f}, {960.0f, 150.0f});
    I::LocalisedLabel(c.world, title.transform(), "Text", 120, Labels::LoseTitle, true).SetColor(Look::kLose);
    ui::Button& restart = I::TextButton(c.world, g, Controls::kRestart, {0.5f, 0.0f}, {0.0f, Look::kMainButtonY},
                                        Look::kMainButton, Look::kPlay);
    I::LocalisedLabel(c.world, restart.transform(), "Text", 72, Labels::Restart, true);
    restart.onClick.AddListener([h = Handle<GameUI>(&c.ui)] {
        if (h) h->Restart();
    });
}

}  // namespace

// Builds both outcomes under one screen object, whatever the result of the run; neither group is
// hidden here.
void BuildEndScreen(const Canvas& c) {
    ui::RectTransform& screen = I::Stretch(c.world, c.root, "EndScreen");
    c.ui.endScreen = &screen.gameObject();
    BuildWin(c, screen.transform());
    BuildLose(c, screen.transform());
}

}  // namespace Harrowmere::Content::ScreenParts
