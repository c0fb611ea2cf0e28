/*
 * Answers for the current run from stored values, with the game controller deciding where those do
 * not apply: the plan comes from the level index until SetPlan has run, and the followed centre is
 * the origin in Pre.
 */
#include "game/run/RunState.h"

#include "engine/ui/Image.h"
#include "kit/feedback/Haptic.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/progress/GameController.h"

namespace Harrowmere {

LevelPlan RunState::Plan() const {
    return planned_ ? plan_ : LevelPlan::For(Oskvane::GameKit::GameController::LevelIndex());
}

void RunState::SetPlan(const LevelPlan& plan) {
    plan_ = plan;
    planned_ = true;
}

void RunState::SetFightStage(bool value) {
    // A repeated write of the same value stops here, so callers may set the stage as often as they
    // like. Otherwise the field is stored first, and subscribers already read the new stage.
    if (value == fightStage_) return;
    fightStage_ = value;
    if (onStageChanged.HasSubscribers()) onStageChanged.Invoke(value);
}

engine::Vector3 RunState::FollowedCentre() const {
    using Oskvane::GameKit::GameController;
    return GameController::GameState() == Oskvane::GameKit::GameStates::Pre ? engine::Vector3(0.0f) : soldierAveragePos_;
}

void RunState::ResetScores() {
    soldierAveragePos_ = engine::Vector3(0.0f);
    killedZombies = 0;
    zombiesScore = 0;
    winTime = 0.0f;
    blocksScore = 0;
}

void RunState::ShowProgress(float amount) const {
    if (engine::ui::Image* bar = progress.Get()) bar->SetFillAmount(amount);
}

void RunState::Click() const {
    if (screens) Click(sounds.Get());
}

void RunState::Click(Oskvane::GameKit::SoundContainer* s) {
    if (s) s->PlaySound("click");
    Oskvane::GameKit::Haptic::Vibrate(10, 10, Oskvane::GameKit::Haptic::IosFeedback::Light);
}

}  // namespace Harrowmere
