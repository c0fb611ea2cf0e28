#pragma once
// The passive-income window on the screens' canvas: a dark veil over the
// whole screen (the grid and the shop take no touch while an offer waits),
// a panel with the title, the offer (the income text with its coin figure
// in orange) and the collect button wired to PassiveIncome::Next. Hidden
// until PassiveIncome shows an offer. docs/interface.md gives its sizes.
namespace engine {
class Transform;
class World;
}

namespace Harrowmere {
class PassiveIncome;
}

namespace Harrowmere::Content {

// Builds the window under `canvas` (a root overlay canvas) and returns its
// PassiveIncome, which sits on an always-active object beside the window.
PassiveIncome& BuildIncomeWindow(engine::World& world, engine::Transform& canvas);

}  // namespace Harrowmere::Content
