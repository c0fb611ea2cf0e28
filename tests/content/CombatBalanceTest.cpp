// The balance the content promises, played out headless: arena fights at
// the start of the game, with the squad a player has there, on the arena
// stage of ArenaStage.h. A change of numbers that makes the first fights
// unwinnable fails here.
#include <gtest/gtest.h>

#include <string>

#include "ArenaStage.h"
#include "CombatContentScene.h"
#include "engine/core/Random.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"

using namespace engine;
using namespace Harrowmere;
using namespace Harrowmere::Content;
using Oskvane::GameKit::GameController;
using content_test::CombatContent;

namespace {

struct Outcome {
    bool won = false;
    size_t soldiersLeft = 0;
};

class ArenaFight : public CombatContent {
protected:
    // `grades` of the squad, `zombies` arena zombies and maybe the boss.
    Outcome Fight(int levelIndex, const std::vector<int>& grades, int zombies, bool boss, int seed) {
        LoadProgress(levelIndex, 0);
        Random::InitState(seed);
        arena_stage::BuildGround(world);
        arena_stage::PlaceSquad(world, grades);
        for (int i = 0; i < zombies; ++i) arena_stage::SpawnZombie(world);
        if (boss) arena_stage::SpawnBoss(world);
        GameController::StartGame();
        arena_stage::StageDriver::SetFightStage(true);
        for (int f = 0; f < 60 * 60; ++f) {
            Frames(1);
            if (Zombie::Zombies().empty() || Soldier::TakenSoldiers().empty()) break;
        }
        return {Zombie::Zombies().empty(), Soldier::TakenSoldiers().size()};
    }
};

}  // namespace

class FirstArena : public ArenaFight, public ::testing::WithParamInterface<int> {};

TEST_P(FirstArena, TheStartingRecruitAndTheBonusSoldierWinItTogether) {
    const Outcome o = Fight(0, {1, 1}, 15, false, GetParam());
    EXPECT_TRUE(o.won);
    EXPECT_EQ(o.soldiersLeft, 2u);
}
INSTANTIATE_TEST_SUITE_P(Seeds, FirstArena, ::testing::Values(1, 2, 3));

TEST_F(ArenaFight, FourRecruitsBeatTheFirstBossAndItsTwelve) {
    const Outcome o = Fight(4, {1, 1, 1, 1}, 12, true, 7);
    EXPECT_TRUE(o.won);
    EXPECT_GE(o.soldiersLeft, 2u);
}

// A zombie the crowd has pushed into the squad stands nearer than the
// muzzle: the shot must still meet it, not start beyond it and fly away.
TEST_F(ArenaFight, AZombieStandingOnASoldierIsShotDown) {
    LoadProgress(0, 0);
    Random::InitState(3);
    arena_stage::BuildGround(world);
    arena_stage::PlaceSquad(world, {5});
    const Soldier* soldier = Soldier::TakenSoldiers().front();
    for (const float ahead : {0.0f, 0.05f, 0.3f}) {
        GameObject* go = arena_stage::Place(world, ZombieTemplate("Walker"), soldier->transform().position() + Vector3(0.0f, 0.0f, ahead));
        ASSERT_NE(go, nullptr);
        Handle<Zombie> zombie(go->GetComponent<Zombie>());
        GameController::StartGame();
        arena_stage::StageDriver::SetFightStage(true);
        for (int f = 0; f < 5 * 60 && zombie.Get() && !zombie->Dead(); ++f) {
            if (NavMeshAgent* agent = go->GetComponent<NavMeshAgent>()) agent->Warp(soldier->transform().position() + Vector3(0.0f, 0.0f, ahead));
            Frames(1);
        }
        EXPECT_TRUE(!zombie.Get() || zombie->Dead()) << "a zombie " << ahead << " ahead of the soldier survived";
    }
}
