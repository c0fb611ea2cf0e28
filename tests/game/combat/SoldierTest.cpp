// Soldiers in a scene run headless frame by frame, steered and fired through
// the run screen's joystick as the player does it.
#include <cmath>

#include "CombatScene.h"

namespace combat_test {
namespace {

using SoldierTest = CombatScene;

// Walks the world's whole object list and skips objects that are dead or already marked destroyed.
// It counts what exists at the moment of the call, so a zero doesn't show that there never was
// such an object.
int CountObjects(const World& world, const std::string& name) {
    int n = 0;
    for (const auto& go : world.Objects())
        if (go->IsAlive() && !go->IsDestroyed() && go->name() == name) ++n;
    return n;
}

// The soldier must have at least one mesh renderer. The reference lets a test compare the
// material's address, as with the shared gray, or only its colour, as with the paint.
const Material& Drawn(const Soldier& s) { return s.meshRenderers[0]->drawnMaterial(); }

TEST_F(SoldierTest, FullStickSteersTheWholeSquadAtSevenTenthsOfAUnitPerSecond) {
    Soldier& main = AddSoldier({-1, 0, 0}, true);
    Soldier& other = AddSoldier({1, 0, 0}, true);
    StartRun();
    Frame();
    HoldStick({64, 0});  // a full deflection: value 1
    Frame();             // this frame's update turns it into steer
    EXPECT_FLOAT_EQ(main.Steer(), 0.7f);
    EXPECT_FLOAT_EQ(other.Steer(), 0.7f);
    // Both positions are read after two frames of running, so the speeding up is not part of the
    // measured second: 50 steps of 0.02 s at steer 0.7 give 0.7 units sideways.
    const Vector3 p0 = main.transform().position(), p1 = other.transform().position();
    Frame(50);  // one second of physics steps
    EXPECT_NEAR(main.transform().position().x - p0.x, 0.7f, 1e-4f);
    EXPECT_NEAR(other.transform().position().x - p1.x, 0.7f, 1e-4f);
    EXPECT_NEAR(main.transform().position().z - p0.z, 4.0f, 1e-3f) << "running at maxSpeed along +z";

    // Half a deflection gives a quarter of the value, sign kept: 32 / 64 = 0.5, 0.5 x 0.5 = 0.25.
    // The steer expected below is therefore -0.175, not -0.35.
    HoldStick({-32, 0});  // half way left: value -0.25
    Frame();
    EXPECT_FLOAT_EQ(main.Steer(), -0.25f * 0.7f);
    ReleaseStick();
    Frame();
    EXPECT_FLOAT_EQ(main.Steer(), 0.0f);
}

// Facing pulls back a share of 8 per second of the way to forward, the lean
// adds steer x 20 degrees per second: they settle at 20 x 0.7 / 8 = 1.75.
TEST_F(SoldierTest, RunningSoldiersLeanIntoTheSteeringAndStandOnceTheRunIsOver) {
    SoldierStats gentle;
    gentle.acceleration = 2.0f;
    Soldier& s = AddSoldier({0, 0, 0}, true, gentle);
    StartRun();
    HoldStick({64, 0});
    // 200 frames are four seconds. With 8 per second pulling back towards forward, the facing has
    // long settled by then, so the tolerance of 0.01 degrees can be tight.
    Frame(200);
    EXPECT_NEAR(s.transform().eulerAngles().y, 1.75f, 0.01f);
    ReleaseStick();
    Frame(100);
    EXPECT_NEAR(s.transform().eulerAngles().y, 0.0f, 0.01f) << "straightened";
    EXPECT_NEAR(s.Speed(), 4.0f, 0.01f);
    GameController::GameOver(false);
    Frame(150);
    EXPECT_LT(s.Speed(), 0.01f) << "slowed to a stand";
    // Taken only once the soldier is slower than 0.01 units per second. The ten frames that follow
    // last 0.2 s, so what speed is left can add at most 0.002 units and stays well inside the
    // tolerance.
    const float z = s.transform().position().z;
    HoldStick({64, 0});
    Frame(10);
    EXPECT_NEAR(s.transform().position().z, z, 0.01f);
    EXPECT_EQ(s.Steer(), 0.0f) << "no ticks after the run";
}

// The limit test looks at the outermost member on the steering side; the
// side rays (1 unit up, 0.4 long, layer "Default") at every member.
TEST_F(SoldierTest, TrackEdgesAndWallsBesideAnyMemberStopSteeringTowardsThemOnly) {
    // Two-member cases put the deciding member last, so a check of only the first one would fail
    // them. In the wall cases the wall stands between the two, 0.3 right of the member at -2 but
    // 1.6 left of the one at 0, beyond that one's ray.
    struct Case {
        const char* name;
        std::vector<float> members;  // x, in joining order
        float wallX;                 // a wall's left face; NAN for none
        int wallLayer;
        float stick;  // joystick x offset
        float steer;
    } cases[] = {
        {"right edge: 3.6 + 0.2 >= 3.75", {0.0f, 3.6f}, NAN, 0, 64, 0.0f},
        {"right edge, steering left", {0.0f, 3.6f}, NAN, 0, -64, -0.7f},
        {"left edge, the leftmost need not be main", {0.0f, -3.6f}, NAN, 0, -64, 0.0f},
        {"3.5 + 0.2 stays inside", {3.5f}, NAN, 0, 64, 0.7f},
        {"wall 0.3 right of a member", {0.0f, -2.0f}, -1.7f, 0, 64, 0.0f},
        {"wall 0.3 right, steering left", {0.0f, -2.0f}, -1.7f, 0, -64, -0.7f},
        {"the same on another layer", {0.0f, -2.0f}, -1.7f, -1, 64, 0.7f},
        {"wall 0.5 away", {0.0f}, 0.5f, 0, 64, 0.7f},
    };
    for (const Case& c : cases) {
        std::vector<Soldier*> squad;
        for (float x : c.members) squad.push_back(&AddSoldier({x, 0, 0}, true));
        GameObject* wall = nullptr;
        if (!std::isnan(c.wallX)) {
            // A wallLayer of -1 stands for the soldiers' layer, which the side rays don't look at;
            // the same wall that stops the squad on layer 0 must then be ignored.
            const int layer = c.wallLayer < 0 ? SoldierLayer() : c.wallLayer;
            // The box is 0.1 wide, so moving its centre by 0.05 puts the left face exactly at
            // wallX. It spans heights 0 to 2, which takes in the rays at height 1, and reaches to
            // z = 20, so the squad stays beside it.
            wall = &AddBox({c.wallX + 0.05f, 1.0f, 0.0f}, {0.1f, 2.0f, 40.0f}, "Wall", layer);
        }
        if (GameController::GameState() != GameStates::Game) StartRun();
        HoldStick({c.stick, 0});
        // Two frames keep the sideways drift small: 0.7 x 0.04 = 0.028 units. A member starting at
        // 3.5 is still inside (3.528 + 0.2 < 3.75), and a wall 0.5 away is still out of the ray's
        // 0.4.
        Frame(2);
        EXPECT_FLOAT_EQ(squad[0]->Steer(), c.steer) << c.name;
        EXPECT_FLOAT_EQ(squad.back()->Steer(), c.steer) << c.name;
        ReleaseStick();
        // The run itself goes on from case to case; only the units and the wall go. The frame at
        // the end of the loop lets them leave before the next case builds in the same place.
        Actor::Clear();
        if (wall) world.Destroy(*wall);
        Frame();
    }
}

// However it got there, a squad member stands within the track's x limits
// after each physics step.
TEST_F(SoldierTest, AMemberOutsideTheTrackIsHeldAtItsEdge) {
    Soldier& right = AddSoldier({5.0f, 0, 0}, true);
    Soldier& left = AddSoldier({-4.0f, 0, 0}, true);
    StartRun();
    Frame();
    // XLimits is a pair of x values: its x is the left limit and its y the right one.
    EXPECT_FLOAT_EQ(right.transform().position().x, LevelController::XLimits().y);
    EXPECT_FLOAT_EQ(left.transform().position().x, LevelController::XLimits().x);
}

// A soldier looks for its target every 0.1 s: a nearer zombie is taken
// within five 20 ms frames of showing up, and not always in the next one.
TEST_F(SoldierTest, ASoldierLooksForItsTargetEveryTenthOfASecond) {
    Soldier& s = AddSoldier({0, 0, 0}, true);
    // Zombies that neither walk nor die leave their distance as the only thing that can change the
    // target. Both remain within the default attackDist of 20.
    ZombieStats still;
    still.speed = 0.0f;
    still.maxHP = 1e6f;
    Zombie& a = AddZombie({-3, 0, 6}, still);
    Zombie& b = AddZombie({3, 0, 12}, still);
    StartRun();
    SetFight(true);  // the soldier stands
    Frame(10);
    int longest = 0;
    // Zombie a starts nearer, so the even swaps, beginning with the first, bring b forward and the
    // odd ones a. Each swap thus really changes which is nearer: about 6.7 units against 12.4.
    for (int swap = 0; swap < 8; ++swap) {
        Zombie& nearer = swap % 2 ? a : b;
        Zombie& further = swap % 2 ? b : a;
        nearer.agent->Warp({nearer.transform().position().x, 0, 6});
        further.agent->Warp({further.transform().position().x, 0, 12});
        int frames = 0;
        while (s.Target() != &nearer && frames < 20) {
            Frame();
            ++frames;
        }
        EXPECT_GE(frames, 1) << "not before a frame has run";
        EXPECT_LE(frames, 6) << swap;
        longest = std::max(longest, frames);
        Frame(2);  // off the search's beat for the next swap
    }
    // If the soldier searched every frame, each swap would be noticed after one frame and the
    // longest wait would be 1. A wait of 4 or more proves there is a pause between searches.
    EXPECT_GE(longest, 4) << "a search every frame";
}

TEST_F(SoldierTest, RunningIntoAWallAheadOrAMovingWallCostsFiveHundredPerStepOfContact) {
    struct Case {
        const char* tag;
        Vector3 centre;
        Vector3 size;
        float perStep;
    } cases[] = {
        {"Wall", {0, 1, 8}, {3, 2, 10}, 500.0f},         // ahead: centre far beyond soldier z + 1
        {"WallMoving", {0.5f, 1, 0.5f}, {0.6f, 2, 6}, 500.0f},  // beside, still deadly
        {"Wall", {0.5f, 1, 0.5f}, {0.6f, 2, 6}, 0.0f},         // beside: scraping is harmless
        {"Untagged", {0, 1, 8}, {3, 2, 10}, 0.0f},
    };
    for (const Case& c : cases) {
        // The health outlasts the 500 per step, so the soldier is still alive when HP is read. The
        // low maxSpeed moves it at most 0.07 units in the seven frames, so it stays in the same
        // contact with the box.
        SoldierStats tough;
        tough.maxHP = 1e6f;
        tough.maxSpeed = 0.5f;
        Soldier& s = AddSoldier({0, 0, 0}, true, tough);
        GameObject& box = AddBox(c.centre, c.size, c.tag);
        // For the boxes ahead the near face is at 8 - 10 / 2 = 3, so the soldier is set at z =
        // 2.75. The boxes beside it already overlap its z range and need no move.
        if (c.centre.z > 2) s.transform().SetPosition({0, 0, c.centre.z - c.size.z / 2 - 0.25f});  // at the face
        if (GameController::GameState() != GameStates::Game) StartRun();
        Frame(3);  // contact begins (no damage in its first step), then stays
        const float before = s.HP();
        Frame(4);
        EXPECT_FLOAT_EQ(before - s.HP(), 4 * c.perStep) << c.tag << " at z " << c.centre.z;
        Actor::Clear();
        world.Destroy(box);
        Frame();
    }
}

TEST_F(SoldierTest, ABonusSoldierJoinsWhenATakeVolumeTouchesItDuringARunOnly) {
    for (const GameStates state : {GameStates::Lost, GameStates::Game}) {
        Soldier& member = AddSoldier({0, 0, 0}, true);
        Soldier& bonus = AddSoldier({0.5f, 0, 0.5f}, false);
        // No frame has run since the bonus soldier was added, so the gray material and the trigger
        // collider come from building it, not from a later update.
        EXPECT_EQ(&Drawn(bonus), gray.get());
        EXPECT_TRUE(bonus.Coll()->isTrigger());
        StartRun();
        if (state == GameStates::Lost) GameController::GameOver(false);
        // The vibration list keeps growing through the test, so only the entries after this count
        // belong to the current pass.
        const size_t buzzes = Vibrations().size();
        Frame(2);
        EXPECT_EQ(bonus.Taken(), state == GameStates::Game) << ToString(state);
        EXPECT_EQ(CountObjects(world, "take_source"), state == GameStates::Game ? 1 : 0) << "the take sound, once";
        using V = android::EmulatedAndroid::Vibration;
        const std::vector<V> pickUp{{V::Kind::OneShot, 20, 20, 0}};
        const std::vector<V> buzzed(Vibrations().begin() + static_cast<long>(buzzes), Vibrations().end());
        EXPECT_EQ(buzzed, state == GameStates::Game ? pickUp : std::vector<V>()) << "a pick-up buzzes 20 ms at 20";
        if (state == GameStates::Game) {
            EXPECT_FALSE(bonus.Coll()->isTrigger());
            EXPECT_EQ(Drawn(bonus).color(), paint->color()) << "its own colours back";
            float largest = 0.0f;
            // The scale is read before each frame advances, so a peak right after the pick-up is
            // not missed. Twenty frames, 0.4 s, are also enough for the punch to end, as the check
            // for exactly 1 needs.
            for (int f = 0; f < 20; ++f, Frame())
                largest = std::max(largest, bonus.takeColl->transform().localScale().x);
            EXPECT_GT(largest, 1.05f) << "its take volume punches";
            EXPECT_FLOAT_EQ(bonus.takeColl->transform().localScale().x, 1.0f);
            EXPECT_EQ(Soldier::TakenSoldiers(), (std::vector<Soldier*>{&member, &bonus}));
        }
        Actor::Clear();
        Frame();
        // Brings the game back from the lost or running state, so that StartRun in the next pass
        // begins a new run.
        GameController::RestartGame();
    }
}

TEST_F(SoldierTest, BeforeTheRunTheSquadStandsWithoutContactsAndJoiningMakesNoSound) {
    Soldier& member = AddSoldier({0, 0, 0}, true);
    Soldier& bonus = AddSoldier({0, 0, 6}, false);
    Frame(10);
    EXPECT_EQ(CountObjects(world, "take_source"), 0);
    EXPECT_FALSE(member.Coll()->enabled());
    EXPECT_FALSE(member.takeColl->activeSelf());
    EXPECT_EQ(member.transform().position(), Vector3(0, 0, 0));
    EXPECT_NEAR(member.transform().eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_NEAR(bonus.transform().eulerAngles().y, 180.0f, 1e-3f) << "bonus soldiers face the squad";

    StartRun();
    // Ten frames at maxSpeed 4 carry the member at most 0.8 units, far short of the bonus soldier
    // at z = 6. It can't be picked up here, and its position can be compared exactly.
    Frame(10);
    EXPECT_TRUE(member.Coll()->enabled());
    EXPECT_TRUE(member.takeColl->activeSelf());
    EXPECT_FALSE(bonus.takeColl->activeSelf()) << "only squad members pick up";
    EXPECT_GT(member.transform().position().z, 0.0f);
    EXPECT_EQ(bonus.transform().position(), Vector3(0, 0, 6)) << "bonus soldiers wait";
}

TEST_F(SoldierTest, OrdinaryZombiesAreSpreadOverTheSquadAndTheBossIsEveryonesTarget) {
    Soldier& a = AddSoldier({0, 0, 0}, true);
    Soldier& b = AddSoldier({1, 0, 0}, true);
    ZombieStats still;
    still.speed = 0.0f;
    // This zombie is the nearest to both soldiers: 10 units from a and about 10.05 from b, while
    // z2 is 12 from b. Choosing by distance alone would give both of them z1.
    Zombie& z1 = AddZombie({0, 0, 10}, still);
    Zombie& z2 = AddZombie({1, 0, 12}, still);
    StartRun();
    Frame();
    EXPECT_EQ(a.Target(), &z1);
    EXPECT_EQ(b.Target(), &z2) << "z1 is a's; b takes the other";
    Actor::Clear();
    Frame();

    Soldier& c = AddSoldier({0, 0, 0}, true);
    Soldier& d = AddSoldier({1, 0, 0}, true);
    Boss& boss = AddBoss({0, 0, 10}, still);
    // An ordinary zombie that d could take if the boss were shared out like the others. The run
    // started above is still going, so no new start is needed.
    AddZombie({1, 0, 14}, still);
    Frame(2);
    EXPECT_EQ(c.Target(), &boss);
    EXPECT_EQ(d.Target(), &boss);
}

TEST_F(SoldierTest, TheSquadMakesOneRifleSoundPerNineFrames) {
    SoldierStats rapid;
    rapid.fireDelay = 0.001f;  // every soldier fires every frame
    std::vector<Soldier*> squad;
    for (int i = 0; i < 5; ++i) squad.push_back(&AddSoldier({-2.0f + i, 0, 0}, true, rapid));
    StartRun();
    Frame();
    int fired = 0;
    Projectile::onFired.Add(this, [&] { ++fired; });
    HoldStick({0, 5});  // pressing, no steering
    std::vector<long long> soundFrames;  // frame numbers
    std::uint64_t last = RiflePlays(*squad[0]);
    for (int f = 0; f < 30; ++f) {
        Frame();
        if (RiflePlays(*squad[0]) != last) soundFrames.push_back(Time::frameCount());
        last = RiflePlays(*squad[0]);
        for (int i = 1; i < 5; ++i) EXPECT_EQ(RiflePlays(*squad[static_cast<size_t>(i)]), 0u) << "only main's rifle";
    }
    // The last sound's frame starts at 0, so the first comes at frame 9.
    EXPECT_EQ(soundFrames, (std::vector<long long>{9, 18, 27}));
    // From the ninth volley the effect cap refuses shots until the first ones
    // expire; the sound went on regardless (frames 18 and 27).
    EXPECT_GE(fired, 40);
    // Without a cap, five soldiers over 30 frames would fire 150 shots. The lower bound of 40 is
    // eight full volleys of five.
    EXPECT_LT(fired, 5 * 30);
}

// A target nearer than the muzzle: the shot starts just short of it on the
// line of fire when that line reaches it (in front, within its body's reach);
// one behind or beside the soldier gets the muzzle, as any other target.
TEST_F(SoldierTest, APointBlankShotStartsShortOfATargetInFrontOnly) {
    Soldier& s = AddSoldier({0, 0, 0}, true);
    GameObject& muzzle = s.gameObject().CreateChild("Muzzle");
    muzzle.transform().SetLocalPosition({0.17f, 1.1f, 0.6f});
    s.muzzle = muzzle;
    ZombieStats still;
    still.speed = 0.0f;
    Zombie& z = AddZombie({0, 0, 10}, still);
    // The run has not started, so the soldier stays at the origin and the muzzle at (0.17, 1.1,
    // 0.6). The next check makes sure the line of fire is +z, which the expected positions below
    // rely on.
    Frame();
    ASSERT_GT(s.transform().forward().z, 0.999f);
    const Vector3 m = muzzle.transform().position();
    struct Case {
        const char* what;
        Vector3 at;
        bool corrected;
    };
    for (const Case c : {Case{"just ahead", {0, 0, 0.3f}, true}, Case{"standing on the soldier", {0, 0, 0}, true},
                         Case{"just behind", {0, 0, -0.3f}, false}, Case{"beside, off the line", {-0.5f, 0, 0.1f}, false},
                         Case{"beyond the muzzle", {0, 0, 3}, false}}) {
        z.transform().SetPosition(c.at);
        // SoldierView only makes the protected members nameable. The pointers taken through it are
        // still members of Soldier, so they work on a plain Soldier without a cast. No frame runs
        // before ShotOrigin is called, so no target search can replace this one.
        s.*(&SoldierView::target) = &z;
        const Vector3 from = (s.*(&SoldierView::ShotOrigin))();
        if (!c.corrected) {
            EXPECT_EQ(from, m) << c.what;
            continue;
        }
        // On the muzzle's line, 0.1 short of the body (radius 0.35).
        EXPECT_FLOAT_EQ(from.x, m.x) << c.what;
        EXPECT_FLOAT_EQ(from.y, m.y) << c.what;
        // 0.35 for the body plus the gap of 0.1 gives 0.45; the muzzle's 0.17 to the side doesn't
        // shorten it. A target at z = 0.3 yields -0.15, so the shot may start behind the soldier's
        // own origin.
        EXPECT_NEAR(from.z, c.at.z - 0.45f, 1e-5f) << c.what;
    }
}

TEST_F(SoldierTest, TheDamageAuraShowsTheUpgradeLevelsColour) {
    const Gradient gradient = Gradient::TwoColor({1, 1, 0}, {1, 0, 0});
    // Level 0 has no aura, 7 lies at 7 / 15 of the gradient, 15 is its end, and 20 must show the
    // same end colour rather than run past it.
    for (const int level : {0, 7, 15, 20}) {
        LoadProgress(0, level);
        Soldier& s = AddSoldier({0, 0, 0}, true);
        Frame();
        EXPECT_EQ(s.damageEffect->gameObject().activeSelf(), level > 0) << level;
        if (level > 0) {
            EXPECT_EQ(s.damageEffect->startColor, gradient.Evaluate(std::min(level / 15.0f, 1.0f))) << level;
            EXPECT_TRUE(s.damageEffect->isEmitting());
        }
        Actor::Clear();
        Frame();
    }
    Soldier& s = AddSoldier({0, 0, 0}, true);
    Frame();
    // The progress is still at level 20 from the last pass, so the aura begins at the end colour.
    // No frame follows the change to 3, so the colour has to be updated within the call, to 0.2 of
    // the gradient.
    GameController::SetDamage(3);  // an upgrade bought between runs
    EXPECT_EQ(s.damageEffect->startColor, gradient.Evaluate(3.0f / 15.0f));
}

TEST_F(SoldierTest, OnlyTheRunningMainSoldierStepsAudibly) {
    Soldier& main = AddSoldier({0, 0, 0}, true);
    Soldier& other = AddSoldier({1, 0, 0}, true);
    auto steps = [](const Soldier& s) { return s.soundContainer->Source()->playId(); };
    const auto quiet = steps(main);
    main.Footstep();  // standing before the run
    EXPECT_EQ(steps(main), quiet);
    StartRun();
    Frame(3);
    main.Footstep();
    EXPECT_NE(steps(main), quiet);
    other.Footstep();
    EXPECT_EQ(steps(other), 0u) << "not the main soldier";
    const auto running = steps(main);
    SetFight(true);
    // No frame has run since the fight stage was switched on, so the soldier still has its running
    // speed; the stage alone must silence the step.
    main.Footstep();
    EXPECT_EQ(steps(main), running) << "the fight stage is silent";
}

TEST_F(SoldierTest, InTheFightStageSoldiersStandAimAndFireThenCheerWhenNoZombieIsLeft) {
    SoldierStats shooter;
    shooter.attackDist = 9.0f;
    shooter.fireDelay = 0.2f;
    shooter.acceleration = 5.0f;
    Soldier& s = AddSoldier({0, 0, 0}, true, shooter);
    ZombieStats sturdy;
    sturdy.maxHP = 1e6f;
    sturdy.speed = 0.0f;
    Zombie& z = AddZombie({6, 0, 12}, sturdy);
    int fired = 0;
    Projectile::onFired.Add(this, [&] { ++fired; });
    StartRun();
    Frame();
    SetFight(true);
    Frame(100);
    EXPECT_LT(s.Speed(), 0.01f) << "decelerated to a stand";
    EXPECT_EQ(fired, 0) << "the target stands beyond attackDist";
    const Vector3 aim = glm::normalize(Vector3(z.transform().position() - s.transform().position()) * Vector3(1, 0, 1));
    EXPECT_GT(glm::dot(s.transform().forward(), aim), 0.999f) << "facing the target";

    // An offset of (3, 0, 4) is 5 units away, inside the attackDist of 9. One second at a
    // fireDelay of 0.2 s gives about five shots, with one either way for where the first falls.
    z.transform().SetPosition(s.transform().position() + Vector3(3, 0, 4));
    Frame(50);
    EXPECT_GE(fired, 4);
    EXPECT_LE(fired, 6);
    EXPECT_FALSE(s.VictoryState());
    world.Destroy(z.gameObject());
    Frame();
    Frame();
    EXPECT_TRUE(s.VictoryState());
    const auto& fired1 = s.animator->FiredTriggers();
    EXPECT_NE(std::find(fired1.begin(), fired1.end(), "Victory"), fired1.end());
    Frame();
    // The trigger list doesn't pile up: a trigger fired in an earlier frame is gone from it after
    // the next. That is why the first check comes before this frame, and why finding Victory here
    // would mean a second cheer.
    const auto& fired2 = s.animator->FiredTriggers();
    EXPECT_EQ(std::find(fired2.begin(), fired2.end(), "Victory"), fired2.end()) << "once";
}

TEST_F(SoldierTest, ADeadSoldierLeavesTheSquadAtOnceGrayAndUntouchable) {
    Soldier& first = AddSoldier({0, 0, 0}, true);
    Soldier& second = AddSoldier({1, 0, 0}, true);
    StartRun();
    Frame();
    // 100 damage far exceeds the 10 health. The checks up to the next frame see what Damage does
    // within the call: the second soldier becomes main at once, and only the list of all soldiers
    // waits for the frame to end.
    first.Damage(100.0f, Teams::Enemy);
    using V = android::EmulatedAndroid::Vibration;
    const std::vector<V> doubleClick{{V::Kind::Predefined, 0, 0, 1}};
    EXPECT_EQ(Vibrations(), doubleClick) << "the predefined double click";
    EXPECT_EQ(Soldier::Main(), &second);
    EXPECT_EQ(Soldier::TakenSoldiers(), (std::vector<Soldier*>{&second}));
    EXPECT_EQ(Soldier::Soldiers().size(), 2u) << "registered until the end of the frame";
    EXPECT_EQ(&Drawn(first), gray.get());
    EXPECT_TRUE(first.Coll()->isTrigger());
    Frame();
    EXPECT_EQ(Soldier::Soldiers(), (std::vector<Soldier*>{&second}));
}

TEST_F(SoldierTest, TheLeftHandFollowsItsGripWhenThereIsOne) {
    Soldier& s = AddSoldier({0, 0, 0}, true);
    Soldier& bare = AddSoldier({2, 0, 0}, true);
    // Takes away the grip, so this soldier's hand must keep weight 0 and stay with its animation,
    // while the other one's hand is fully placed on its grip.
    bare.leftHandIK.Reset();
    Frame();
    EXPECT_EQ(s.animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_EQ(s.animator->GetIKRotationWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_EQ(s.animator->GetIKPosition(AvatarIKGoal::LeftHand), s.leftHandIK->transform().position());
    EXPECT_EQ(bare.animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
}

}  // namespace
}  // namespace combat_test
