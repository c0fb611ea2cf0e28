/*
 * Keeps the coin label in step with the balance through the coins-changed event, heard only while
 * enabled. Start and the event share one handler, which writes the text and restarts the punch.
 */
#include "game/ui/CoinsHolder.h"

#include <string>

#include "engine/core/Transform.h"
#include "kit/progress/GameController.h"

namespace Harrowmere {
using Oskvane::GameKit::GameController;

void CoinsHolder::OnEnable() { GameController::onCoinsChanged.Add<&CoinsHolder::OnCoinsChanged>(this); }

void CoinsHolder::OnDisable() { GameController::onCoinsChanged.Remove<&CoinsHolder::OnCoinsChanged>(this); }

// Difference 0 fills in the label without a punch.
void CoinsHolder::Start() { OnCoinsChanged(GameController::Coins(), 0); }

void CoinsHolder::OnCoinsChanged(int value, int diff) {
    // A new change cuts the running punch short and starts from full size.
    punch_.Kill();
    transform().SetLocalScale(engine::Vector3(1.0f));
    if (diff != 0)
        punch_ = engine::tween::PunchScale(transform(), engine::Vector3(PunchSize), PunchTime, PunchVibrato, 0.0f)
                     .SetLink(*this);
    if (engine::ui::Text* t = coinsText.Get()) t->SetText(std::to_string(value));
}

}  // namespace Harrowmere
