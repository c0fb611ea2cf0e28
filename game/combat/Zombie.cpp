/*
 * Carries an enemy from its entry in the shared zombies list to its payout. Soldiers pick their
 * targets from that list and take an empty one in the fight stage as victory, so enabling and
 * disabling must keep it exact. Target searches choose a taken soldier and send the navigation
 * agent after it, and death during a run credits coins and the run's tallies.
 */
#include "game/combat/Zombie.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "game/combat/Soldier.h"
#include "game/run/RunState.h"
#include "kit/feedback/Haptic.h"
#include "kit/util/Helpers.h"
#include "kit/util/Utils.h"

namespace Harrowmere {

using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;
using Oskvane::GameKit::Haptic;

namespace {
constexpr float kHazardDamage = 10.0f;
}  // namespace

Zombie::Zombie() { attacksInUpdate = true; }

Zombie::~Zombie() {
    // Torn down without hooks (a world dropped by a test): leave no dangling entry.
    if (isActiveAndEnabled()) std::erase(zombies, this);
}

// --- registry and kind -------------------------------------------------------------

void Zombie::Enable() {
    const engine::Vector3 here = transform().position();
    if (engine::NavMeshAgent* a = agent.Get()) a->Warp(here);
    transform().SetRotation(engine::LookRotation(-engine::kForward));
    zombies.push_back(this);
    const RunState& run = RunState::Of(*this);
    // Decided once, from the position at enabling: with a levelLength of 100, a zombie at z 99
    // belongs to the level and one at z 100 does not. Without a plan none does.
    levelZombie = run.Planned() && here.z < run.Plan().levelLength;
    const auto controller = Oskvane::GameKit::Utils::RandomElement(animations);
    if (controller)
        if (engine::Animator* an = animator.Get()) an->SetRuntimeAnimatorController(controller);
}

void Zombie::Disable() {
    if (const auto it = std::find(zombies.begin(), zombies.end(), this); it != zombies.end()) zombies.erase(it);
}

void Zombie::KillAll() {
    // Deaths only mark their objects, so the list holds still while we walk it.
    for (size_t i = 0; i < zombies.size(); ++i) zombies[i]->SetHP(0.0f);
}

void Zombie::Init() {
    // Scales maxHP in place, so a second call would apply the factor twice.
    maxHP *= RunState::Of(*this).Plan().zombieHPFactor;
    hp = maxHP;
}

float Zombie::SpeedCoeff() const {
    const engine::NavMeshAgent* a = agent.Get();
    // Guards the division below; an agent moving at 1.5 with a top speed of 3 gives 0.5.
    if (!a || a->speed() <= 0.0f) return 0.0f;
    return glm::length(a->velocity()) / a->speed();
}

// --- behaviour ------------------------------------------------------------------------

bool Zombie::TargetCondition(const Actor& candidate) const {
    if (candidate.Dead()) return false;
    const auto* soldier = dynamic_cast<const Soldier*>(&candidate);
    return soldier && soldier->Taken();
}

void Zombie::SearchForTarget() {
    target = GetClosest(Soldier::Soldiers());
    const Actor* t = target.Get();
    if (Dead() || !t) return;
    // Level zombies wait until the target is within runDist, the others until the fight stage,
    // whatever the distance.
    const bool chase = levelZombie ? targetDist < runDist : RunState::Of(*this).FightStage();
    if (!chase) return;
    if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination(t->transform().position());
}

void Zombie::Tick() {
    const engine::Camera* cam = Oskvane::GameKit::Utils::Helpers::MainCamera();
    // Fallen behind the camera: gone without dying, so without reward.
    if (cam && transform().position().z < cam->transform().position().z) world().Destroy(gameObject());
}

void Zombie::GameStateChanged(GameStates state) {
    Actor::GameStateChanged(state);
    if (state != GameStates::Won && state != GameStates::Lost) return;
    if (engine::NavMeshAgent* a = agent.Get()) a->SetIsStopped(true);
}

void Zombie::OnTriggerEnter(engine::Collider& other) {
    // Dealt in the player side's name, since a unit ignores hits from its own side.
    if (other.gameObject().CompareTag("Damage")) Damage(kHazardDamage, Teams::Player);
}

void Zombie::Die() {
    // Keeps a repeated call from paying the reward twice.
    if (Dead()) return;
    Actor::Die();
    if (GameController::GameState() != GameStates::Game) return;
    Haptic::Vibrate(10, 10, Haptic::IosFeedback::Light);
    GameController::CoinsAdd(coins);
    RunState& run = RunState::Of(*this);
    run.killedZombies += 1;
    run.zombiesScore += coins;
}

}  // namespace Harrowmere
