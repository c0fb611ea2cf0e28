// The balance the content promises, played out headless: arena fights at
// the start of the game, with the squad a player has there, against the
// zombies a spawner would place 10 units beyond it (the suggested arena
// list, the spawner's offsets) on a navigation mesh of the end of the track
// and the arena. A change of numbers that makes the first fights unwinnable
// fails here.
#include <gtest/gtest.h>

#include <string>

#include "CombatContentScene.h"
#include "content/Soldiers.h"
#include "content/Zombies.h"
#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/nav/Navigation.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/flow/LevelController.h"

using namespace engine;
using namespace Harrowmere;
using namespace Harrowmere::Content;
using Oskvane::GameKit::GameController;
using content_test::CombatContent;

namespace {

struct StageDriver : LevelController {
    using LevelController::SetFightStage;
};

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
        GameObject& cam = world.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.0f, 9.0f, -10.0f});
        cam.AddComponent<Camera>();
        Navigation& nav = world.GetSystem<Navigation>();
        nav.AddGroundRectangle({0.0f, 0.0f, -5.0f}, {8.0f, 20.0f});
        nav.AddGroundRectangle({0.0f, 0.0f, 15.0f}, {30.0f, 30.0f});
        nav.Build();
        for (size_t i = 0; i < grades.size(); ++i)
            SpawnUnit<Soldier>(SoldierTemplate(grades[i]), {-1.2f + 1.2f * (i % 3), 0.0f, 1.2f * (i / 3)}).SetTaken(true);
        const char* kinds[] = {"Walker", "Walker", "Runner", "Brute"};
        for (int i = 0; i < zombies; ++i) {
            const char* kind = kinds[Random::Range(0, 4)];
            const float dx = static_cast<float>(Random::Range(-3, 3));
            const float dz = static_cast<float>(Random::Range(0, 12));
            Spawn(ZombieTemplate(kind), {dx, 0.0f, 10.0f + dz});
        }
        if (boss) Spawn(ZombieTemplate("Boss"), {0.0f, 0.0f, 25.0f});
        GameController::StartGame();
        StageDriver::SetFightStage(true);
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
