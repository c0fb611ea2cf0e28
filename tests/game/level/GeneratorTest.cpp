// The generator: the layout by level, the zombie groups, the bonus
// soldiers' lanes, the track's end, the navigation mesh, the clear, and the
// same level coming out the same.
#include <algorithm>
#include <cmath>
#include <set>

#include "LevelScene.h"
#include "engine/nav/Navigation.h"
#include "kit/util/Utils.h"

namespace level_test {
namespace {

// Fixture whose helpers read a level back from the world after a load and turn it into plain lists
// that tests can compare. A load leaves the replaced level in the world, marked destroyed, until
// Frame() runs, so zombies have to be filtered, while the generator's own lists already hold just
// the new rows and soldiers.
class GeneratorTest : public LevelScene {
protected:
    // The zombies made by the last load (the old level's are marked to go).
    static std::vector<Zombie*> NewZombies() {
        std::vector<Zombie*> out;
        // The static list keeps destroyed zombies until the frame ends. Without the test below,
        // two loads in one frame would be counted as one crowd.
        for (Zombie* z : Zombie::Zombies())
            if (!z->gameObject().IsDestroyed()) out.push_back(z);
        return out;
    }
    // On the track: before the helicopter (the arena's zombies stand beyond it).
    std::vector<Zombie*> TrackZombies() const {
        std::vector<Zombie*> out;
        for (Zombie* z : NewZombies())
            if (z->transform().position().z < helicopter->transform().position().z) out.push_back(z);
        return out;
    }
    // Clears the level and lets it go, so the next load starts with no
    // previous barrier.
    void ClearLevel() {
        // Track zombies have no parent, so clearing the generator's children does not reach them
        // and the actors need a clear of their own.
        Actor::Clear();
        Oskvane::GameKit::Utils::ClearChildren(generator->transform());
        // Both clears take effect at the end of the frame. Barrier::PrevPattern() goes back to -1
        // at that point and no sooner, which is what makes the next load start fresh.
        Frame();
    }
    std::vector<float> RowZs() const {
        std::vector<float> out;
        for (const auto& b : generator->Barriers()) out.push_back(b->transform().position().z);
        return out;
    }
    // The row each track zombie stands behind (7 to 9 units past it).
    std::map<float, int> GroupsByRow() const {
        std::map<float, int> out;
        for (const Zombie* z : TrackZombies()) {
            const float zz = z->transform().position().z;
            // Takes off the middle of the 7 to 9 offset and rounds to the nearest multiple of 20.
            // A zombie at z = 47.5 gives 39.5 / 20 = 1.975, so row 40 at distance 7.5. One at z =
            // 52 also rounds to row 40, but its distance of 12 fails the check below.
            const float row = 20.0f * std::round((zz - 8.0f) / 20.0f);
            EXPECT_GE(zz - row, 7.0f);
            EXPECT_LE(zz - row, 9.0f);
            // Rows are whole multiples of 20, so they are exact as float keys, and the map hands
            // them back in ascending order. A row with no zombies gets no entry.
            ++out[row];
        }
        return out;
    }
    std::vector<float> SoldierZs() const {
        std::vector<float> out;
        for (const auto& s : generator->BonusSoldiers()) out.push_back(s->transform().position().z);
        return out;
    }
};

}  // namespace

// Rows, groups and soldiers are compared as whole lists, so a missing, extra or misplaced entry
// fails. Level 1 is the odd case: it has a row at 40 but no group behind it.
TEST_F(GeneratorTest, TheLayoutFollowsTheLevelTable) {
    MakeGenerator();
    struct Case {
        int level;
        std::vector<float> rows, groups, soldiers;
    };
    const std::vector<Case> table{
        {0, {20}, {20}, {15}},
        {1, {20, 40}, {20}, {15, 45}},
        {2, {20, 40}, {20, 40}, {15, 45}},
        {3, {20, 40}, {20, 40}, {15, 45}},
        {4, {20, 40, 60}, {20, 40, 60}, {15, 45}},
        {5, {20, 40, 60}, {20, 40, 60}, {15, 45, 75}},
        {6, {20, 40, 60, 80}, {20, 40, 60, 80}, {15, 45, 75}},
    };
    // Each pass loads over the level of the pass before, and the Frame() at its end removes that
    // older level.
    for (const Case& c : table) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LoadLevel(c.level);
        EXPECT_EQ(RowZs(), c.rows);
        std::vector<float> groups;
        for (const auto& [row, n] : GroupsByRow()) groups.push_back(row);
        EXPECT_EQ(groups, c.groups);
        EXPECT_EQ(SoldierZs(), c.soldiers);
        EXPECT_FLOAT_EQ(helicopter->transform().position().z, LevelData(c.level).LevelLength());
        for (const auto& s : generator->BonusSoldiers()) {
            EXPECT_FALSE(s->Taken());
            EXPECT_EQ(s->transform().parent(), &generator->transform());
        }
        for (const auto& b : generator->Barriers()) EXPECT_EQ(b->transform().parent(), &generator->transform());
        for (const Zombie* z : TrackZombies()) EXPECT_EQ(z->transform().parent(), nullptr);
        Frame();
    }
}

TEST_F(GeneratorTest, LevelZeroHasOnePlainRowOneZombieAndOneSoldierAnywhere) {
    MakeGenerator({Row("Plain"), Row("Variant", {Barrier::BarrierType::Left})});
    std::set<float> soldierLanes;
    for (int seed = 0; seed < 60; ++seed) {
        SetLevel(0);
        // Generate is called directly because LoadLevel seeds with the level index, which would
        // give all 60 passes the same draws.
        Random::InitState(seed);
        generator->Generate(LevelData(0));
        ASSERT_EQ(generator->BarrierTemplates(), std::vector<int>{0});
        const auto zombies = NewZombies();
        ASSERT_EQ(zombies.size(), 1u);
        const Vector3 z = zombies[0]->transform().position();
        EXPECT_TRUE(z.x == -2.0f || z.x == -1.0f || z.x == 0.0f || z.x == 1.0f) << z.x;
        // The one row is at z = 20, so the 7 to 9 offset puts its zombie between 27 and 29.
        EXPECT_GE(z.z, 27.0f);
        EXPECT_LE(z.z, 29.0f);
        ASSERT_EQ(generator->BonusSoldiers().size(), 1u);
        soldierLanes.insert(generator->BonusSoldiers()[0]->transform().position().x);
        Frame();
    }
    EXPECT_EQ(soldierLanes.size(), 7u) << "the list has no second row, so every lane";
}

// The cases fit a largest group of 1 + level / 3 in whole numbers, capped at 8: level 20 gives 1 +
// 6 = 7 and level 21 gives 1 + 7 = 8. They sit on both sides of the steps, so a shifted step
// shows.
TEST_F(GeneratorTest, ZombieGroupsGrowWithTheLevelUpToEight) {
    MakeGenerator();
    struct Case {
        int level, most;
    };
    for (const Case c : {Case{0, 1}, Case{2, 1}, Case{3, 2}, Case{5, 2}, Case{6, 3}, Case{20, 7}, Case{21, 8}, Case{60, 8}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        SetLevel(c.level);
        std::set<int> sizes;
        for (int seed = 0; seed < 40; ++seed) {
            Random::InitState(seed);
            generator->Generate(LevelData(c.level));
            for (const auto& [row, n] : GroupsByRow()) sizes.insert(n);
            Frame();
        }
        // Sizes vary from 1 up to the level's largest, and 40 seeds must meet both ends. Sizes in
        // between are not checked one by one.
        EXPECT_EQ(*sizes.begin(), 1);
        EXPECT_EQ(*sizes.rbegin(), c.most);
    }
}

// The chances fit level x 100 / 24, held at 75: level 3 gives 12.5, level 12 gives 50, and level
// 18 is the first to reach the cap.
TEST_F(GeneratorTest, VariantsComeFromLevelThreeAtTheWrittenChance) {
    EXPECT_FLOAT_EQ(Generator::VariantChance(3), 12.5f);
    EXPECT_FLOAT_EQ(Generator::VariantChance(12), 50.0f);
    EXPECT_FLOAT_EQ(Generator::VariantChance(18), 75.0f);
    EXPECT_FLOAT_EQ(Generator::VariantChance(90), 75.0f);
    MakeGenerator({Row("Plain"), Row("A", {Barrier::BarrierType::Left}), Row("B", {Barrier::BarrierType::Right})});
    for (const int level : {0, 1, 2}) {
        SetLevel(level);
        for (int seed = 0; seed < 30; ++seed) {
            Random::InitState(seed);
            generator->Generate(LevelData(level));
            for (int c : generator->BarrierTemplates()) EXPECT_EQ(c, 0);
            Frame();
        }
    }
    // At the cap a quarter of the picks still fall on the plain row, so template 0 has to turn up
    // beside both variants.
    SetLevel(18);
    std::set<int> used;
    for (int seed = 0; seed < 30; ++seed) {
        Random::InitState(seed);
        generator->Generate(LevelData(18));
        for (int c : generator->BarrierTemplates()) used.insert(c);
        Frame();
    }
    EXPECT_EQ(used, (std::set<int>{0, 1, 2}));
}

// The pairing goes by list position, not by distance. With rows at 20, 40, 60 and 80, the soldier
// at z = 15 takes its lanes from the row at 40, and the one at z = 45 from the row at 80.
TEST_F(GeneratorTest, BonusSoldiersTakeTheirLanesFromTheBarrierAtTheirListPosition) {
    MakeGenerator({Row("Plain"), Row("Left", {Barrier::BarrierType::Left}), Row("Right", {Barrier::BarrierType::Right}),
                   Row("Center", {Barrier::BarrierType::Center})});
    // Neighbouring sets share a lane: -0.6 is in both Left and Center, 0.6 in both Center and
    // Right. The lookup compares floats exactly, so these literals must equal the lanes the
    // generator uses.
    const std::map<Barrier::BarrierType, std::set<float>> lanes{
        {Barrier::BarrierType::Walls, {-1.8f, -1.2f, -0.6f, 0.0f, 0.6f, 1.2f, 1.8f}},
        {Barrier::BarrierType::Left, {-1.8f, -1.2f, -0.6f}},
        {Barrier::BarrierType::Center, {-0.6f, 0.0f, 0.6f}},
        {Barrier::BarrierType::Right, {0.6f, 1.2f, 1.8f}},
    };
    SetLevel(30);
    std::set<Barrier::BarrierType> typesSeen;
    for (int seed = 0; seed < 80; ++seed) {
        Random::InitState(seed);
        generator->Generate(LevelData(30));
        const auto& rows = generator->Barriers();
        const auto& soldiers = generator->BonusSoldiers();
        ASSERT_EQ(rows.size(), 4u);
        ASSERT_EQ(soldiers.size(), 3u);
        // z = 15 pairs with list position 1, z = 45 with 3, z = 75 with none.
        const Barrier::BarrierType at[3] = {rows[1]->Type(), rows[3]->Type(), Barrier::BarrierType::Walls};
        for (size_t i = 0; i < 3; ++i) {
            const float x = soldiers[i]->transform().position().x;
            EXPECT_TRUE(lanes.at(at[i]).count(x)) << "soldier " << i << " at " << x;
        }
        typesSeen.insert(at[0]);
        Frame();
    }
    // The lane check proves something for a row type just when that type came up, so all four must
    // have appeared at position 1.
    EXPECT_EQ(typesSeen.size(), 4u);
}

TEST_F(GeneratorTest, TheOldLevelStandsUntilTheEndOfTheFrame) {
    MakeGenerator();
    LoadLevel(6);
    Frame();
    const size_t children = static_cast<size_t>(generator->transform().childCount());
    ASSERT_EQ(children, 4u + 3u);  // four rows, three bonus soldiers
    const size_t oldZombies = Zombie::Zombies().size();
    LoadLevel(6);
    EXPECT_EQ(static_cast<size_t>(generator->transform().childCount()), 2 * children);
    // New children are appended after the old ones, so the first seven are the old level and must
    // all be marked.
    for (size_t i = 0; i < children; ++i) EXPECT_TRUE(generator->transform().GetChild(static_cast<int>(i))->gameObject().IsDestroyed());
    // Counted afresh rather than taken to equal the old number: the second load starts with a
    // previous pattern to avoid, so its draws can differ even with the same seed.
    const size_t fresh = NewZombies().size();
    EXPECT_EQ(Zombie::Zombies().size(), oldZombies + fresh);
    Frame();
    EXPECT_EQ(static_cast<size_t>(generator->transform().childCount()), children);
    EXPECT_EQ(Zombie::Zombies().size(), fresh);
}

TEST_F(GeneratorTest, StandingWallsAreCutOutOfTheNavigationMesh) {
    MakeGenerator();
    LoadLevel(6);
    Navigation& nav = world.GetSystem<Navigation>();
    ASSERT_TRUE(nav.HasMesh());
    int standing = 0, open = 0;
    for (const auto& b : generator->Barriers()) {
        const auto walls = WallsOf(*b);
        for (size_t i = 0; i < walls.size(); ++i) {
            const Wall* w = walls[i];
            // A slot that fell to a standing fused neighbour is under it.
            const int fused = b->FusedSlot();
            // The skip needs the fused slot itself to be standing. On pattern 1 slot 0 is widened
            // while inactive, so nothing covers slot 1 and both are checked as open.
            if (fused >= 0 && static_cast<int>(i) == fused + 1 && walls[static_cast<size_t>(fused)]->gameObject().activeSelf())
                continue;
            Vector3 hit;
            const Vector3 centre = w->transform().position();
            // The radius stays below half the wall's depth of 0.5. A wider search could find mesh
            // in front of or behind a standing wall and report its slot as open.
            const bool onMesh = nav.SamplePosition(centre, hit, 0.2f);
            if (w->gameObject().activeSelf()) {
                EXPECT_FALSE(onMesh) << "a standing wall at " << centre.x << ", " << centre.z;
                ++standing;
            } else {
                EXPECT_TRUE(onMesh) << "an open slot at " << centre.x << ", " << centre.z;
                ++open;
            }
        }
    }
    // Both kinds of slot must have been met, or one branch above would pass without checking a
    // thing.
    EXPECT_GT(standing, 0);
    EXPECT_GT(open, 0);
}

TEST_F(GeneratorTest, TheSameLevelComesOutTheSameWithTheSameDraws) {
    MakeGenerator({Row("Plain"), Row("Slide", {Barrier::BarrierType::Left, {Slot::SlideZ, Slot::Standing, Slot::Standing, Slot::Standing}}),
                   Row("Spin", {Barrier::BarrierType::Right, {Slot::Standing, Slot::Standing, Slot::Standing, Slot::Spin}})});
    // Flattens the level into one list of floats, so a differing count of rows, walls, zombies or
    // soldiers shows up as well as a differing value.
    const auto snapshot = [this] {
        std::vector<float> out;
        for (const auto& b : generator->Barriers()) {
            out.push_back(static_cast<float>(b->Pattern()));
            out.push_back(static_cast<float>(b->WeakSlot()));
            for (const Wall* w : WallsOf(*b)) {
                out.push_back(w->HP());
                out.push_back(w->Invincible() ? 1.0f : 0.0f);
                out.push_back(w->transform().position().x);
                out.push_back(w->transform().localScale().x);
            }
        }
        for (const Zombie* z : NewZombies()) {
            out.push_back(z->transform().position().x);
            out.push_back(z->transform().position().z);
        }
        for (const auto& s : generator->BonusSoldiers()) out.push_back(s->transform().position().x);
        return out;
    };
    for (const int level : {0, 9, 35}) {
        LoadLevel(level);
        const auto first = snapshot();
        const auto draws = generatorDraws + announceDraws;
        // Without this the second load would have to avoid the last pattern of the first one, and
        // could draw a different number of times.
        ClearLevel();
        LoadLevel(level);
        EXPECT_EQ(snapshot(), first) << "level " << level;
        EXPECT_EQ(generatorDraws + announceDraws, draws);
        ClearLevel();
    }
}

// The old level's rows go only at the end of the frame, so the first new
// row still avoids the last old row's pattern.
TEST_F(GeneratorTest, ALoadWhileTheOldRowsStandAvoidsTheirLastPattern) {
    // Level 0 is left out because it takes pattern 0 each time, whatever came before.
    MakeGenerator();
    for (const int level : {3, 6, 11, 35}) {
        LoadLevel(level);
        // Read before the second load, which overwrites it with the patterns of its own rows. No
        // Frame() may come between the two loads either, since removing the old rows resets the
        // value to -1.
        const int last = Barrier::PrevPattern();
        ASSERT_GE(last, 0);
        LoadLevel(level);
        EXPECT_NE(generator->Barriers().front()->Pattern(), last) << "level " << level;
        ClearLevel();
    }
}

}  // namespace level_test
