// Walls: hits, the number and the colour, breaking and its pay, the bonus
// soldier, invincible walls, the sliding wall's ends and hit points, the
// spinning part.
#include "LevelScene.h"
#include "engine/core/Time.h"
#include "game/level/RotatingWall.h"
#include "kit/progress/GameController.h"

namespace level_test {
namespace {

// Builds barriers with a single wall, so a test can handle one wall without its neighbours. A test
// that needs another level sets it before asking for the wall; a repeated call makes a further
// barrier at the same place and leaves the earlier one standing.
class WallTest : public LevelScene {
protected:
    // The only wall of a one-slot row on level 0 (pattern 0: slot 0 stands).
    Wall& OneWall(const RowLayout& layout = {Barrier::BarrierType::Walls, {Slot::Standing}}) {
        // The level goes first because the barrier chooses its pattern while it is being created.
        SetLevel(level);
        barrier = &MakeBarrier(*Row("One", layout));
        return *barrier->walls[0];
    }
    int level = 0;
    Barrier* barrier = nullptr;
};

// Counts the soldiers standing at a point that have not been taken into the squad, which is how a
// freed bonus soldier shows up.
int SoldiersAt(const Vector3& p) {
    int n = 0;
    for (const Soldier* s : Soldier::Soldiers())
        if (glm::distance(s->transform().position(), p) < 1e-4f && !s->Taken()) ++n;
    return n;
}

}  // namespace

TEST_F(WallTest, AWallAtOnePointFiveHitForZeroPointFourTwiceBreaksOnTheSecondHitAndPaysOnce) {
    Wall& w = OneWall();
    w.Set(2, false);
    // The initial hit points are fixed at the first frame, not by Set: 2 - 0.5 = 1.5 is cut to the
    // whole number 1. A hit before that frame therefore lowers what the wall is worth.
    w.Damage(0.5f, Teams::Player);  // 1.5 at its first frame: worth 1 coin
    Frame();
    ASSERT_EQ(w.InitialHP(), 1);
    const int coins = Coins();
    w.Damage(0.4f, Teams::Enemy);  // the side is ignored
    EXPECT_FLOAT_EQ(w.HP(), 1.1f);
    EXPECT_EQ(w.hpText->text(), "1");
    EXPECT_FALSE(w.Dead());
    // 1.1 - 0.4 leaves 0.7, and the wall is dead: it breaks while a fraction of a hit point
    // remains, not at zero.
    w.Damage(0.4f, Teams::Player);
    EXPECT_TRUE(w.Dead());
    EXPECT_EQ(Coins(), coins + 1);
    EXPECT_EQ(LevelController::BlocksScore(), 1);
    // Hits and deaths until the end of the frame pay nothing more.
    w.Damage(5.0f, Teams::Player);
    w.Die();
    EXPECT_EQ(Coins(), coins + 1);
    EXPECT_EQ(LevelController::BlocksScore(), 1);
    // The wall object outlives its death until the frame ends. The handle turns false once the
    // object is gone, while the reference w must not be used after that frame.
    const Handle<GameObject> go(w.gameObject());
    Frame();
    EXPECT_FALSE(go);
}

TEST_F(WallTest, TheBonusMarkerShowsFromTheThresholdAndABrokenCarrierFreesOneSoldier) {
    struct Case {
        int hp;
        bool carries;
    };
    // The threshold is the row's default of 50 and is inclusive: 49 carries nothing, 50 does.
    for (const Case c : {Case{35, false}, Case{49, false}, Case{50, true}, Case{64, true}}) {
        SCOPED_TRACE(c.hp);
        Wall& w = OneWall();
        EXPECT_FALSE(w.Set(c.hp, false));
        EXPECT_EQ(w.CarriesBonus(), c.carries);
        Frame();
        // The place and the sound count are taken before the hit, since the wall goes away
        // afterwards and sounds of an earlier case may still exist.
        const Vector3 at = w.transform().position();
        const int sounds = SoundsPlaying("bonus");
        w.Damage(static_cast<float>(c.hp), Teams::Player);
        ASSERT_TRUE(w.Dead());
        EXPECT_EQ(SoldiersAt(at), c.carries ? 1 : 0);
        EXPECT_EQ(SoundsPlaying("bonus"), sounds + (c.carries ? 1 : 0));
        Frame();
        // The walls of all cases stand at the same spot, so a soldier left over from the case with
        // 50 would be counted again in the case with 64.
        Actor::Clear();
        Frame();
    }
}

TEST_F(WallTest, AnInvincibleWallIgnoresHitsShowsNoNumberIsDarkGreyAndNeverPays) {
    level = 50;
    Wall* inv = nullptr;
    // Invincibility is a random roll that Set makes when its second argument allows it, so seeds
    // are tried until one gives such a wall. Set returns true for it.
    for (int seed = 0; seed < 50 && !inv; ++seed) {
        Random::InitState(seed);
        Wall& w = OneWall();
        if (w.Set(20, true)) inv = &w;
    }
    ASSERT_NE(inv, nullptr);
    Frame();
    const int coins = Coins();
    EXPECT_FALSE(inv->hpText->gameObject().activeSelf());
    EXPECT_EQ(inv->Renderer()->material().color(), Wall::InvincibleColor);
    inv->Damage(1000.0f, Teams::Player);
    EXPECT_FALSE(inv->Dead());
    EXPECT_EQ(inv->HP(), 0.0f);  // it keeps what it had
    // Once invincible, always: a later Set gives no number and no hit points.
    EXPECT_TRUE(inv->Set(30, false));
    EXPECT_EQ(inv->HP(), 0.0f);
    EXPECT_EQ(Coins(), coins);
}

TEST_F(WallTest, TheColourFollowsTheGradientAtHitPointsOverFifty) {
    Wall& w = OneWall();
    const Gradient& g = w.colorGradient;
    struct Step {
        float damage, hp;
    };
    w.Set(25, false);
    // The three steps read the gradient at 25 / 50 = 0.5, 20 / 50 = 0.4 and 12.5 / 50 = 0.25. The
    // first deals no damage and so checks the colour Set gives; no frame runs in between, so a hit
    // has to recolour the wall at once.
    for (const Step s : {Step{0.0f, 25.0f}, Step{5.0f, 20.0f}, Step{7.5f, 12.5f}}) {
        if (s.damage > 0.0f) w.Damage(s.damage, Teams::Player);
        const Material& m = w.Renderer()->material();
        const Color c = g.Evaluate(s.hp / 50.0f);
        EXPECT_EQ(m.color(), c) << s.hp;
        const Color e = m.GetColor("_EmissionColor");
        EXPECT_NEAR(e.r, c.r * 0.15f, 1e-6f);
        EXPECT_NEAR(e.g, c.g * 0.15f, 1e-6f);
    }
    EXPECT_EQ(w.hpText->text(), "13");  // halves round away from zero
}

TEST_F(WallTest, AHitPunchesTheScaleAndSettlesBackOnIt) {
    Wall& w = OneWall();
    w.Set(30, false);
    Frame();
    const Vector3 initial = w.transform().localScale();
    w.Damage(1.0f, Teams::Player);
    Frame(5);  // 0.1 s into the 0.3 s punch
    EXPECT_GT(w.transform().localScale().x, initial.x + 0.01f);
    // 30 frames make 0.6 s, twice the length of the punch. The comparison is exact, so the scale
    // must return to its old value without drift, or repeated hits would slowly resize the wall.
    Frame(25);
    EXPECT_EQ(w.transform().localScale(), initial);
}

TEST_F(WallTest, TheSlideStartsAtTheEndTheChanceDrawPicksAndRunsBothLegsForEver) {
    struct Case {
        Slot axis;
        int chance;  // 0: always the plus end, 100: always the minus end
        float start, afterOneLeg;
    };
    for (const Case c : {Case{Slot::SlideZ, 0, 3.0f, -3.0f}, Case{Slot::SlideZ, 100, -3.0f, 3.0f},
                         Case{Slot::SlideX, 0, 3.0f, -3.0f}, Case{Slot::SlideX, 100, -3.0f, 3.0f}}) {
        SCOPED_TRACE(std::string(c.axis == Slot::SlideX ? "X" : "Z") + " chance " + std::to_string(c.chance));
        RowLayout layout{Barrier::BarrierType::Walls, {c.axis}};
        layout.slideChance = c.chance;
        // The cast holds because the row's one slot is a sliding one, which is built as a
        // MovingWall.
        auto& w = static_cast<MovingWall&>(OneWall(layout));
        const auto along = [&w, &c] {
            const Vector3 p = w.transform().localPosition();
            return c.axis == Slot::SlideX ? p.x : p.z;
        };
        Frame();  // the first frame: the start and 0.02 s of the first leg
        EXPECT_EQ(w.StartedAtPlusEnd(), c.chance == 0);
        // The movement is linear: from 3 to -3 in a leg of 3.5 s, one frame covers -6 / 3.5 *
        // 0.02, about -0.034. The end is picked in the first frame, so it can't be read earlier.
        const float step = (c.afterOneLeg - c.start) / MovingWall::MovementTime * kDt;
        EXPECT_NEAR(along(), c.start + step, 1e-4f);
        Frame(174);  // 3.5 s
        EXPECT_NEAR(along(), c.afterOneLeg, 1e-3f);
        Frame(175);  // 7 s: back at the start, and on again
        EXPECT_NEAR(along(), c.start, 1e-3f);
        // 88 frames are 1.76 s, just over half a leg, so the wall is about 0.017 past the middle;
        // the wider tolerance allows for that.
        Frame(88);
        EXPECT_NEAR(along(), (c.start + c.afterOneLeg) * 0.5f, 0.05f);
        world.Destroy(barrier->gameObject());
        Frame();
    }
}

TEST_F(WallTest, ASlidingWallHasHitPointsOfItsOwn) {
    RowLayout layout{Barrier::BarrierType::Walls, {Slot::SlideZ}};
    auto& w = static_cast<MovingWall&>(OneWall(layout));
    // Seeding after the wall is built keeps the barrier's own draws out of the counts. The 100
    // passed to Set decides the marker but not the hit points, which are drawn from 15 up to 45.
    Random::InitState(3);
    std::uint64_t before = Random::DrawCount();
    EXPECT_FALSE(w.Set(100, false));
    EXPECT_EQ(Random::DrawCount() - before, 1u);  // its own hit points
    EXPECT_GE(w.HP(), 15.0f);
    EXPECT_LT(w.HP(), 45.0f);
    EXPECT_TRUE(w.CarriesBonus()) << "the marker keeps what 100 gave it";
    before = Random::DrawCount();
    Frame();  // the end, the invincibility roll and fresh hit points
    EXPECT_EQ(Random::DrawCount() - before, 3u);
    EXPECT_GE(w.HP(), 15.0f);
    EXPECT_LT(w.HP(), 45.0f);
    EXPECT_EQ(w.InitialHP(), static_cast<int>(w.HP()));
    EXPECT_FALSE(w.CarriesBonus()) << "Set(0) hid the marker";
    EXPECT_EQ(w.hpText->text(), std::to_string(static_cast<int>(w.HP())));
}

TEST_F(WallTest, AnInvincibleSlidingWallShrinks) {
    level = 50;
    RowLayout layout{Barrier::BarrierType::Walls, {Slot::SlideX}};
    MovingWall* found = nullptr;
    for (int seed = 0; seed < 100 && !found; ++seed) {
        auto& w = static_cast<MovingWall&>(OneWall(layout));
        // A sliding wall rolls for invincibility in its first frame, not in Set, so the seed is
        // set right before that frame. Walls from failed seeds stay in the scene, but only the
        // newest is looked at.
        Random::InitState(seed);
        Frame();
        if (w.Invincible()) found = &w;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->transform().localScale(), Vector3(0.8f));
    EXPECT_FALSE(found->hpText->gameObject().activeSelf());
}

TEST_F(WallTest, ASpinningPartTurnsAboutTheUpAxisAtItsSpeed) {
    RowLayout layout{Barrier::BarrierType::Walls, {Slot::Spin}};
    Wall& w = OneWall(layout);
    const RotatingWall* spin = w.GetComponent<RotatingWall>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->rotSpeed, 45.0f);
    // At 45 degrees per second, one second gives 45 about y; x is checked too, so that a turn
    // about a tilted axis would fail.
    Frame(50);  // 1 s
    EXPECT_NEAR(w.transform().eulerAngles().y, 45.0f, 1e-2f);
    EXPECT_NEAR(w.transform().eulerAngles().x, 0.0f, 1e-3f);
}

}  // namespace level_test
