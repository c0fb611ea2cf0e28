/*
 * Adds a level bonus and a health bar to the common zombie. Both hooks run the Zombie version
 * first and then build on its result, with hp and maxHP as the state that links them to the bar.
 */
#include "game/combat/Boss.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "game/run/RunState.h"
#include "kit/util/Helpers.h"

namespace Harrowmere {

namespace {
constexpr float kWhiteFollowRate = 5.0f;
}  // namespace

void Boss::Init() {
    Zombie::Init();
    const int bonus = RunState::Of(*this).Plan().bossBonus;
    // Added after the base has scaled maxHP, so the bonus itself is not scaled; hp, already filled
    // there, must be filled again.
    maxHP += static_cast<float>(bonus);
    hp = maxHP;
    coins += bonus;
}

void Boss::Tick() {
    Zombie::Tick();
    UpdateBar();
}

void Boss::UpdateBar() {
    const float share = hp / maxHP;
    engine::GameObject* bar = canvas.Get();
    // From the fight stage on the bar announces the boss, hurt or not.
    if (bar) bar->SetActive(share < 1.0f || RunState::Of(*this).FightStage());
    engine::ui::Image* white = hpWhiteFill.Get();
    engine::ui::Image* fill = hpFill.Get();
    if (white && fill) {
        // The cap keeps a frame longer than 0.2 seconds from overshooting the fill.
        const float t = std::clamp(engine::Time::deltaTime() * kWhiteFollowRate, 0.0f, 1.0f);
        white->SetFillAmount(white->fillAmount() + (fill->fillAmount() - white->fillAmount()) * t);
    }
    if (fill) fill->SetFillAmount(share);
    if (bar)
        if (const engine::Camera* cam = Oskvane::GameKit::Utils::Helpers::MainCamera())
            bar->transform().SetRotation(engine::LookRotation(cam->transform().forward()));
}

}  // namespace Harrowmere
