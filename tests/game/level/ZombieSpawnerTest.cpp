// The arena: how many zombies each level gets, where they stand, the boss
// on every fifth level, and the draws the spawner adds to the level's.
#include <cmath>
#include <set>

#include "LevelScene.h"
#include "game/combat/Boss.h"

namespace level_test {
namespace {

class ZombieSpawnerTest : public LevelScene {};

}  // namespace

TEST_F(ZombieSpawnerTest, EachLevelGetsItsArenaAndEveryFifthItsBoss) {
    MakeGenerator();
    struct Case {
        int level, zombies;
        bool boss;
    };
    for (const Case c : {Case{0, 15, false}, Case{3, 24, false}, Case{4, 12, true}, Case{8, 39, false}, Case{9, 22, true},
                         Case{14, 32, true}, Case{19, 40, true}, Case{24, 40, true}, Case{35, 120, false}, Case{61, 120, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(ZombieSpawner::ZombieCount(c.level), c.zombies);
        EXPECT_EQ(ZombieSpawner::IsBossLevel(c.level), c.boss);
        LoadLevel(c.level);
        EXPECT_EQ(spawner->SpawnCount(), c.zombies);
        const Vector3 anchor = spawner->transform().position();
        const float length = LevelData(c.level).LevelLength();
        int arena = 0, bosses = 0;
        for (const Zombie* z : Zombie::Zombies()) {
            if (z->gameObject().IsDestroyed() || z->LevelZombie()) continue;
            const Vector3 p = z->transform().position();
            EXPECT_GE(p.z, length) << "an arena zombie stands beyond the track";
            EXPECT_EQ(z->transform().parent(), nullptr);
            // Placed on the navigation mesh when enabled: x and z as made,
            // y the mesh's height there.
            const Vector3 d = p - anchor;
            EXPECT_NEAR(d.y, 0.0f, 0.25f);
            if (z->IsBoss()) {
                ++bosses;
                EXPECT_NEAR(d.x, 0.0f, 1e-3f);
                EXPECT_NEAR(d.z, 15.0f, 1e-3f);
                continue;
            }
            ++arena;
            const float dx = std::round(d.x), dz = std::round(d.z);
            EXPECT_NEAR(d.x, dx, 1e-3f);
            EXPECT_NEAR(d.z, dz, 1e-3f);
            EXPECT_TRUE(dx >= -3.0f && dx < 3.0f) << d.x;
            EXPECT_TRUE(dz >= 0.0f && dz < 12.0f) << d.z;
        }
        EXPECT_EQ(arena, c.zombies);
        EXPECT_EQ(bosses, c.boss ? 1 : 0);
        // Per zombie: its kind, dx, dz, and its own animation at enabling;
        // the boss draws its animation only.
        EXPECT_EQ(announceDraws, 4u * static_cast<unsigned>(c.zombies) + (c.boss ? 1u : 0u));
        Frame();
    }
}

TEST_F(ZombieSpawnerTest, EveryArenaKindIsUsedAndTheSpawnerListensOnlyWhileEnabled) {
    MakeGenerator();
    LoadLevel(35);
    std::set<std::string> kinds;
    for (const Zombie* z : Zombie::Zombies())
        if (!z->LevelZombie()) kinds.insert(z->gameObject().name());
    EXPECT_EQ(kinds, (std::set<std::string>{"TestWalker", "TestRunner"}));
    Frame();
    spawner->SetEnabled(false);
    const size_t before = Zombie::Zombies().size();
    Oskvane::GameKit::LevelControllerBase::onLevelChanged.Invoke(controller);
    EXPECT_EQ(Zombie::Zombies().size(), before);
}

}  // namespace level_test
