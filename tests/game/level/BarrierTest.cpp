// Barrier rows: the pattern drawn at creation, the hit points of Set, the
// one invincible wall per row, fusion, and the multiplier taken from the
// level being generated.
#include <algorithm>
#include <set>

#include "LevelScene.h"
#include "kit/progress/GameController.h"

namespace level_test {
namespace {

using Oskvane::GameKit::GameController;

class BarrierTest : public LevelScene {};

// What Set must do, from the written order of draws, replayed on a
// generator of our own: the weak slot, one float per standing slot, the
// invincibility roll while the row has none, then the fusion roll.
struct Expected {
    int pattern = -1;
    int weak = -1;
    std::vector<int> hp;  // 0 for an inactive or invincible slot
    std::vector<bool> invincible;
    bool fusionRoll = false;
    std::uint64_t draws = 0;
};

Expected Replay(int seed, int level, int prev, int index, int slots) {
    Rng r(seed);
    Expected e;
    e.pattern = 0;
    if (level != 0) {
        do e.pattern = r.Range(0, 9);
        while (e.pattern == prev);
    }
    e.weak = r.Range(0, slots);
    const float mult = Barrier::Multiplier(level);
    int invincibleSoFar = 0;
    for (int i = 0; i < slots; ++i) {
        e.hp.push_back(0);
        e.invincible.push_back(false);
        if (!Barrier::Patterns[static_cast<size_t>(e.pattern)][static_cast<size_t>(i)]) continue;
        const float v = i == e.weak ? 10.0f * r.Range(0.9f, 1.2f) : 10.0f * r.Range(1.2f, 3.2f) + 4.0f * index;
        const int hp = static_cast<int>(mult * v);
        if (invincibleSoFar < 1 && std::min(std::max(level, 0), 50) >= r.Range(1, 101)) {
            e.invincible.back() = true;
            ++invincibleSoFar;
        } else {
            e.hp.back() = hp;
        }
    }
    if (level >= 5) e.fusionRoll = r.Range(1, 101) <= 75;
    e.draws = r.DrawCount();
    return e;
}

}  // namespace

TEST_F(BarrierTest, LevelZeroAlwaysTakesPatternZeroWithoutADrawAndKeepsToItsHitPointRanges) {
    SetLevel(0);
    const auto row = Row("Plain");
    for (int seed = 0; seed < 200; ++seed) {
        Random::InitState(seed);
        const std::uint64_t before = Random::DrawCount();
        Barrier& b = MakeBarrier(*row);  // the previous barrier had pattern 0 too
        EXPECT_EQ(Random::DrawCount(), before) << "creation draws nothing on level 0";
        ASSERT_EQ(b.Pattern(), 0);
        EXPECT_EQ(Barrier::PrevPattern(), 0);
        EXPECT_EQ(Standing(b), (std::vector<bool>{true, false, false, true}));
        b.Set(2);
        EXPECT_EQ(b.FusedSlot(), -1);
        for (int slot : {0, 3}) {
            const Wall& w = *b.walls[static_cast<size_t>(slot)];
            EXPECT_FALSE(w.Invincible());
            if (slot == b.WeakSlot())
                EXPECT_TRUE(w.HP() == 2.0f || w.HP() == 3.0f) << w.HP();
            else
                EXPECT_TRUE(w.HP() >= 6.0f && w.HP() <= 12.0f) << w.HP();
        }
    }
}

TEST_F(BarrierTest, LaterLevelsNeverRepeatThePreviousPatternUntilABarrierGoes) {
    SetLevel(3);
    const auto row = Row("Plain");
    Random::InitState(11);
    std::set<int> seen;
    int prev = -1;
    for (int i = 0; i < 60; ++i) {
        Barrier& b = MakeBarrier(*row);
        EXPECT_NE(b.Pattern(), prev);
        EXPECT_EQ(Barrier::PrevPattern(), b.Pattern());
        for (size_t s = 0; s < 4; ++s) EXPECT_EQ(Standing(b)[s], Barrier::Patterns[static_cast<size_t>(b.Pattern())][s]);
        seen.insert(b.Pattern());
        prev = b.Pattern();
    }
    EXPECT_EQ(seen.size(), 9u);
    // Destroying any barrier forgets the previous pattern, once it is removed.
    world.Destroy(world.FindObjectOfType<Barrier>()->gameObject());
    EXPECT_EQ(Barrier::PrevPattern(), prev);
    Frame();
    EXPECT_EQ(Barrier::PrevPattern(), -1);
}

TEST_F(BarrierTest, SetDrawsInTheWrittenOrder) {
    const auto row = Row("Plain");
    struct Case {
        int level, prev, index, seed;
    };
    for (const Case c : {Case{1, -1, 2, 5}, Case{2, 3, 4, 9}, Case{4, 8, 6, 21}, Case{7, -1, 8, 33}, Case{30, 0, 8, 2},
                         Case{60, 4, 2, 77}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(c.seed));
        SetLevel(c.level);
        // The previous barrier's pattern, as the last barrier of a row sets it.
        Random::InitState(1000 + c.prev);
        if (c.prev >= 0) {
            while (MakeBarrier(*row).Pattern() != c.prev) {
            }
        } else {
            Barrier::ResetForTests();
        }
        ASSERT_EQ(Barrier::PrevPattern(), c.prev);

        Random::InitState(c.seed);
        const std::uint64_t before = Random::DrawCount();
        Barrier& b = MakeBarrier(*row);
        b.Set(c.index);
        const Expected e = Replay(c.seed, c.level, c.prev, c.index, 4);
        EXPECT_EQ(b.Pattern(), e.pattern);
        EXPECT_EQ(b.WeakSlot(), e.weak);
        EXPECT_EQ(Random::DrawCount() - before, e.draws);
        EXPECT_EQ(b.FusedSlot() >= 0, e.fusionRoll);
        for (size_t i = 0; i < 4; ++i) {
            const Wall& w = *b.walls[i];
            EXPECT_EQ(w.Invincible(), e.invincible[i]) << "slot " << i;
            // A fused wall carries three times its own hit points.
            const int hp = static_cast<int>(b.FusedSlot()) == static_cast<int>(i) ? e.hp[i] * 3 : e.hp[i];
            if (!e.invincible[i]) {
                EXPECT_EQ(w.HP(), static_cast<float>(hp)) << "slot " << i;
            }
        }
        Frame();  // the rows go; the next case starts from none
    }
}

TEST_F(BarrierTest, AtMostOneWallOfARowTurnsInvincible) {
    SetLevel(50);  // a 50 % chance per roll
    const auto row = Row("Plain");
    int rowsWithOne = 0;
    for (int seed = 0; seed < 100; ++seed) {
        Random::InitState(seed);
        Barrier& b = MakeBarrier(*row);
        b.Set(8);
        const auto walls = WallsOf(b);
        const auto n = std::count_if(walls.begin(), walls.end(), [](const Wall* w) { return w->Invincible(); });
        EXPECT_LE(n, 1);
        rowsWithOne += n == 1;
        for (const Wall* w : walls) {
            if (!w->Invincible()) continue;
            EXPECT_FALSE(w->hpText->gameObject().activeSelf());
            EXPECT_EQ(w->Renderer()->material().color(), Wall::InvincibleColor);
        }
        Frame();
    }
    EXPECT_GT(rowsWithOne, 50);
}

TEST_F(BarrierTest, FusionOnPatternOneWidensTheFallenSlotZero) {
    SetLevel(5);  // the first level that fuses
    const auto row = Row("Plain");
    bool found = false;
    for (int seed = 0; seed < 2000 && !found; ++seed) {
        Random::InitState(seed);
        Barrier& b = MakeBarrier(*row);
        b.Set(4);
        const auto walls = WallsOf(b);
        if (b.Pattern() != 1 || b.FusedSlot() < 0 || walls[1]->Invincible() || walls[2]->Invincible()) {
            Frame();
            continue;
        }
        found = true;
        // Slots 0 and 1 fuse: slot 1 falls, slot 0 (not standing) is widened
        // and moved over both, with 0 x 3 hit points; the row keeps slot 2.
        EXPECT_EQ(b.FusedSlot(), 0);
        EXPECT_EQ(Standing(b), (std::vector<bool>{false, false, true, false}));
        const Transform& t = walls[0]->transform();
        EXPECT_FLOAT_EQ(t.localPosition().x, -2.0f);
        EXPECT_EQ(t.localScale(), Vector3(2.0f, 1.0f, 1.0f));
        EXPECT_EQ(t.GetChild(1)->localScale(), Vector3(0.5f, 1.0f, 1.0f));
        EXPECT_EQ(walls[0]->HP(), 0.0f);
        EXPECT_GE(walls[2]->HP(), 1.0f);
    }
    EXPECT_TRUE(found);
}

TEST_F(BarrierTest, TheMultiplierFollowsTheLevelBeingGenerated) {
    for (const auto& [level, m] : std::vector<std::pair<int, float>>{{-3, 0.3f}, {0, 0.3f}, {5, 0.56f}, {10, 0.82f}, {25, 1.6f}, {40, 1.6f}})
        EXPECT_NEAR(Barrier::Multiplier(level), m, 1e-5f) << level;
    // A process that played level 0 first builds level 40's walls at 1.6:
    // the weakest standing wall of row 8 is at least 1.6 x (12 + 32).
    const auto row = Row("Plain");
    SetLevel(0);
    Random::InitState(0);
    MakeBarrier(*row).Set(8);
    Frame();
    SetLevel(40);
    for (int seed = 0; seed < 30; ++seed) {
        Random::InitState(seed);
        Barrier& b = MakeBarrier(*row);
        b.Set(8);
        for (size_t i = 0; i < 4; ++i) {
            const Wall& w = *b.walls[i];
            if (!Standing(b)[i] || w.Invincible() || static_cast<int>(i) == b.WeakSlot()) continue;
            EXPECT_GE(w.HP(), static_cast<float>(static_cast<int>(1.6f * 44.0f))) << "seed " << seed;
        }
        Frame();
    }
}

}  // namespace level_test
