/*
 * Moves the camera by blending a current rig towards a chosen one and adding its offset to a
 * followed point. Each physics step chooses the rig, blends, follows the squad and only then
 * writes the transform and field of view, so all of them show the same step. Start and the return
 * to Pre set both rigs directly and so skip the glide. The two event handlers listen only while
 * the component is enabled.
 */
#include "game/ui/CameraScript.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Lighting.h"
#include "game/combat/Soldier.h"
#include "game/flow/LevelController.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/util/Utils.h"

namespace Harrowmere {

using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;
using Oskvane::GameKit::LevelControllerBase;

CameraScript::Rig CameraScript::Rig::Lerp(const Rig& a, const Rig& b, float t) {
    const float k = std::clamp(t, 0.0f, 1.0f);
    return {a.offset + (b.offset - a.offset) * k, Oskvane::GameKit::Utils::AngleLerp(a.rotation, b.rotation, t),
            a.fov + (b.fov - a.fov) * k};
}

std::optional<engine::Color> CameraScript::LevelColor(const std::vector<engine::Color>& colors, int levelIndex) {
    if (colors.empty()) return std::nullopt;
    const int n = static_cast<int>(colors.size());
    // A damaged save may hold a negative index; it still names a colour.
    return colors[static_cast<size_t>(((levelIndex % n) + n) % n)];
}

void CameraScript::OnEnable() {
    GameController::onGameStateChanged.Add<&CameraScript::OnGameStateChanged>(this);
    LevelControllerBase::onLevelChanged.Add<&CameraScript::OnLevelChanged>(this);
}

void CameraScript::OnDisable() {
    GameController::onGameStateChanged.Remove<&CameraScript::OnGameStateChanged>(this);
    LevelControllerBase::onLevelChanged.Remove<&CameraScript::OnLevelChanged>(this);
}

void CameraScript::Start() {
    currentRig = targetRig = StartRig();
    // The first frame is drawn before the first physics step.
    Apply();
}

void CameraScript::OnLevelChanged(LevelControllerBase*) {
    const std::optional<engine::Color> c = LevelColor(colors, GameController::LevelIndex());
    if (!c) return;
    if (cam) cam->SetBackgroundColor(*c);
    engine::RenderSettings::SetFogColor(*c);
}

void CameraScript::OnGameStateChanged(GameStates state) {
    if (state != GameStates::Pre) return;
    // Setting the current rig as well makes this a cut; with the target alone the camera would
    // glide.
    currentRig = targetRig = preRig;
    targetPos = engine::Vector3(0.0f);
}

const CameraScript::Rig& CameraScript::StartRig() const {
    return GameController::LevelIndex() == 0 ? gameRig : preRig;
}

const CameraScript::Rig& CameraScript::ChooseRig() const {
    switch (GameController::GameState()) {
        case GameStates::Won: return winRig;
        case GameStates::Pre: return StartRig();
        case GameStates::Game:
        // Lost chooses as Game does, so losing by itself does not switch the rig.
        case GameStates::Lost: return LevelController::FightStage() ? fightRig : gameRig;
    }
    return gameRig;
}

void CameraScript::FixedUpdate() {
    // Real time, so a slowed game still blends at the same pace.
    const float u = engine::Time::unscaledDeltaTime();
    targetRig = ChooseRig();
    currentRig = Rig::Lerp(currentRig, targetRig, BlendRate * u);
    // FollowSquad does not limit its step. A frame of 0.02 s gives 4 × 0.02 = 0.08 of the gap;
    // from 0.25 s on the step stays 1, so the point lands on the centre and does not overshoot.
    FollowSquad(std::clamp(BlendRate * u, 0.0f, 1.0f));
    Apply();
}

void CameraScript::FollowSquad(float step) {
    // Between runs the origin: the cut back to Pre must not chase the last run's centre.
    const engine::Vector3 centre = RunState::Of(*this).FollowedCentre();
    // With no taken soldiers, height and depth hold their last values.
    if (!Soldier::TakenSoldiers().empty()) {
        targetPos.y += (centre.y - targetPos.y) * step;
        targetPos.z += (centre.z - targetPos.z) * step;
    }
    // Sideways is set outright, not eased: a centre at x = 2 gives 0.5.
    targetPos.x = GameController::GameState() == GameStates::Game ? centre.x * SideFollow : 0.0f;
}

void CameraScript::Apply() {
    transform().SetPosition(targetPos + currentRig.offset);
    transform().SetEulerAngles(currentRig.rotation);
    if (cam) cam->SetFieldOfView(currentRig.fov);
}

}  // namespace Harrowmere
