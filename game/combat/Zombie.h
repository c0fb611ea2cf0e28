#pragma once
// The enemy unit. A zombie walks the navigation mesh (its agent's speed is
// its top speed) to the nearest squad member and strikes it with the actor
// base's melee attack once within attackDist (as of its last search, every
// 0.4 to 0.5 s). Bonus soldiers are never chased.
//
// Its kind is fixed when it is enabled, by where it stands: a level zombie
// (z below the level's LevelLength) chases only a squad member within
// runDist; an arena zombie (at or beyond it) chases from the fight stage on.
// Without a level controller every zombie is an arena zombie. At enabling it
// is also warped onto the mesh, turned to face -z and given one random
// controller of `animations` (one integer draw, also for an empty list,
// which leaves the animator as it is).
//
// Hit points grow with the level index i: maxHP x (1 + (i + 1) x 0.01) at
// the start. A zombie killed in the Game state pays `coins` and adds to the
// run's KilledZombies and ZombiesScore, once; in any other state it pays
// nothing. A trigger tagged "Damage" deals it 10 from the player's side when
// the contact begins. One that falls behind the main camera is removed
// without reward. After a win or loss the agents stop where they are.
#include <memory>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/ClassState.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/combat/Actor.h"

namespace Harrowmere {

class Zombie : public Actor {
public:
    // --- authored ------------------------------------------------------------
    engine::Handle<engine::NavMeshAgent> agent;
    float runDist = 10.0f;  // chase radius of a level zombie
    std::vector<std::shared_ptr<const engine::AnimatorController>> animations;
    int coins = 0;

    Zombie();
    ~Zombie() override;

    bool LevelZombie() const { return levelZombie; }
    // True exactly for the boss kind.
    bool IsBoss() const { return isBoss; }
    int Coins() const { return coins; }

    // Every enabled zombie, bosses included, in the order they were enabled.
    static const std::vector<Zombie*>& Zombies() { return zombies; }
    // Sets every zombie's hit points to 0 (so each dies), in list order.
    static void KillAll();

    void Die() override;

    // --- engine hooks ----------------------------------------------------------
    void OnTriggerEnter(engine::Collider& other) override;

    // The registry of a new process (tests).
    static void ResetForTests() { zombies.clear(); }
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

protected:
    // Agent speed now over its configured speed.
    float SpeedCoeff() const override;
    float MaxTargetDist() const override { return 100.0f; }
    void Init() override;
    void Enable() override;
    void Disable() override;
    void GameStateChanged(Oskvane::GameKit::GameStates state) override;
    void SearchForTarget() override;
    void Tick() override;
    bool TargetCondition(const Actor& candidate) const override;

    bool levelZombie = false;
    bool isBoss = false;  // set by the boss kind

private:
    static inline std::vector<Zombie*> zombies;
};

}  // namespace Harrowmere
