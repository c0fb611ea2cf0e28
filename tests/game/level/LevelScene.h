#pragma once
// A small level scene for the level tests, run headless frame by frame: the
// game state machine on a temporary data folder (the level index comes from
// the progress file, as in the game), and test-local templates whose numbers
// belong to the tests alone: rows of plain, sliding or spinning walls, a
// bonus soldier, a track zombie, arena zombies and a boss, a debris effect.
//
// LoadLevel(L) does what the run controller's LoadLevel does around the
// generator: the level index, the seed, LevelData, Generate, then the
// level-changed event (the spawner draws there).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/flow/LevelController.h"
#include "game/level/Barrier.h"
#include "game/level/Generator.h"
#include "game/level/MovingWall.h"
#include "game/level/Wall.h"
#include "game/level/ZombieSpawner.h"

namespace level_test {

using namespace engine;
using namespace Harrowmere;

inline constexpr float kDt = 0.02f;  // one physics step per frame

enum class Slot { Standing, SlideX, SlideZ, Spin };

struct RowLayout {
    Barrier::BarrierType type = Barrier::BarrierType::Walls;
    std::vector<Slot> slots{Slot::Standing, Slot::Standing, Slot::Standing, Slot::Standing};
    int bonusThreshold = 50;
    int slideChance = 50;
};

// Stands in for the run controller's stage setter.
struct StageDriver : LevelController {
    using LevelController::SetFightStage;
    using LevelController::SetSoldierAveragePos;
};

class LevelScene : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The level index of the progress file the game loads.
    void SetLevel(int levelIndex);

    // A row template: slots 2 units apart from x = -3 (a sideways slider at
    // its minus end, -3), each wall with a body (child 0), a number (child 1)
    // and a marker, a box collider, debris "TestDebris", the test soldier as
    // its bonus and a silent bonus sound.
    std::shared_ptr<const Template> Row(const std::string& name, const RowLayout& layout = {});
    // One barrier of `tpl` at z, created as the generator creates it (its
    // pattern is chosen then); Set is the caller's.
    Barrier& MakeBarrier(const Template& tpl, float z = 20.0f);

    // The level objects: a generator with the given rows (default: the
    // plain row), the test soldier, the track zombie, a helicopter; a
    // spawner at the helicopter + (0, 0, 8) with two arena kinds and a boss.
    Generator& MakeGenerator(std::vector<std::shared_ptr<const Template>> rows = {});
    void LoadLevel(int levelIndex);
    // Draws of the last LoadLevel: by the generator, then by the announcement.
    std::uint64_t generatorDraws = 0, announceDraws = 0;

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }

    // Sound objects PlayAudio made for a clip ("<clip>_source").
    int SoundsPlaying(const std::string& clip) const;
    static int Coins();

    std::filesystem::path dir;
    World world;
    StageDriver* controller = nullptr;
    Generator* generator = nullptr;
    ZombieSpawner* spawner = nullptr;
    GameObject* helicopter = nullptr;
    std::shared_ptr<const Template> soldier;
    std::shared_ptr<const Template> trackZombie;
    std::vector<std::shared_ptr<const Template>> arenaZombies;
    std::shared_ptr<const Template> boss;
    std::shared_ptr<const AnimatorController> zombieA, zombieB;
    AudioClipPtr bonusSound;

private:
    static void Reset();
    void MakeUnitTemplates();
};

// The walls of a barrier, in slot order.
std::vector<Wall*> WallsOf(const Barrier& b);
// Which slots stand.
std::vector<bool> Standing(const Barrier& b);

}  // namespace level_test
