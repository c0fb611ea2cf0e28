#pragma once
// The parts of the screens' canvas (content/Screens.h), each built by its own
// file into the canvas, bottom first, and wired to the screens' components
// on the canvas. The colours and sizes shared between the parts are here;
// docs/interface.md gives their reasons.
#include <vector>

#include "engine/core/Math.h"
#include "game/ui/PauseMenu.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace Harrowmere {
class GameUI;
class ScreenKeys;
}  // namespace Harrowmere

namespace Harrowmere::Content::ScreenParts {

using engine::Color;
using engine::Vector2;

namespace Look {
inline constexpr Color kPlay{1.0f, 0.55f, 0.10f, 1.0f};      // play, next, restart: orange
inline constexpr Color kSoldier{0.18f, 0.50f, 0.95f, 1.0f};  // the shop: blue, green, purple
inline constexpr Color kPower{0.22f, 0.70f, 0.28f, 1.0f};
inline constexpr Color kIncome{0.58f, 0.30f, 0.88f, 1.0f};
inline constexpr Color kPanel{0.10f, 0.13f, 0.26f, 0.88f};   // dark panels behind figures
inline constexpr Color kWindow{0.10f, 0.13f, 0.26f, 0.98f};  // windows: nothing shows through
inline constexpr Color kVeil{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr Color kGold{1.0f, 0.80f, 0.18f, 1.0f};      // the coins, the progress
inline constexpr Color kMarker{0.92f, 0.16f, 0.16f, 1.0f};
inline constexpr Color kLose{1.0f, 0.42f, 0.36f, 1.0f};
// The shop's row of three buttons: their size, the gap between them and the
// row's bottom (above the play button, below the grid). The tutorial's
// cut-out is laid over the first of them.
inline constexpr Vector2 kShopButton{320.0f, 320.0f};
inline constexpr float kShopGap = 25.0f;
inline constexpr float kShopY = 300.0f;
// Behind the banners ("LEVEL n", the end screen's titles): the scene behind
// them holds wall numbers and the pale arena floor, which a thinner veil let
// through (docs/interface.md).
inline constexpr Color kBanner{0.10f, 0.13f, 0.26f, 0.85f};
// The boss level's mark on the start screen: the boss's own purple-red.
inline constexpr Color kBoss{0.62f, 0.10f, 0.30f, 0.95f};

// Font sizes at the reference: the level label 90, buttons 60, small print
// at least 36 (18 px on a 540 × 960 window).
inline constexpr int kTitle = 90;
inline constexpr int kButton = 60;
inline constexpr int kCaption = 44;
inline constexpr int kSmall = 38;

inline constexpr Vector2 kMainButton{640.0f, 180.0f};  // play, next, restart
inline constexpr float kMainButtonY = 90.0f;           // its bottom above the screen's
inline constexpr float kIconButton = 120.0f;           // the round buttons' diameter
inline constexpr float kMargin = 40.0f;                // from the screen's edges
inline constexpr float kTopRowY = -50.0f;              // the top row's offset from the top edge
}  // namespace Look

struct Canvas {
    engine::World& world;
    engine::Transform& root;
    GameUI& ui;
    PauseMenu& pause;
};

void BuildJoystick(const Canvas& c);
// The first level's hint (hand and caption) under `parent`.
engine::GameObject& BuildFirstLevelHint(engine::World& world, engine::Transform& parent);
void BuildRunScreen(const Canvas& c);
void BuildStartScreen(const Canvas& c);
void BuildEndScreen(const Canvas& c);
void BuildCoinCounter(const Canvas& c);
void BuildTutorial(const Canvas& c);
void BuildPauseMenu(const Canvas& c, const std::vector<PauseMenu::Language>& languages);
// The banner over everything while saves fail (it takes no finger).
void BuildSaveWarning(const Canvas& c);
// Keys' layers and the frame, once every part stands.
void BuildScreenKeys(const Canvas& c, ScreenKeys& keys);

}  // namespace Harrowmere::Content::ScreenParts
