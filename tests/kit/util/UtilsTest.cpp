// The shared helpers: the exact draws each one makes (seeded levels replay
// them), their value rules, and the scene helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "kit/motion/Spline.h"
#include "kit/util/Utils.h"

using namespace engine;
namespace Utils = Oskvane::GameKit::Utils;
using Oskvane::GameKit::BezierSpline;

namespace {

// Both the global sequence and the reference generators start from this seed, which is what makes
// the draws comparable.
constexpr int kSeed = 1234;

// One helper call and the number of draws it must take from the global generator. Changing such a
// number shifts each later draw, and a seeded level would come out different.
struct DrawCase {
    const char* name;
    std::function<void()> call;
    std::uint64_t draws;
};

}  // namespace

TEST(Utils, EachHelperMakesItsStatedNumberOfGlobalDraws) {
    const std::vector<int> ints{1, 2, 3};
    const std::vector<int> none;
    // An empty list still costs RandomElement one draw, so the sequence does not depend on the
    // list's size. Shuffle costs no global draws because it uses the generator it is given.
    const DrawCase cases[] = {
        {"CalculateChance(int)", [] { Utils::CalculateChance(50); }, 1},
        {"CalculateChance(float)", [] { Utils::CalculateChance(50.0f); }, 1},
        {"GetRandomPositionInBounds", [] { Utils::GetRandomPositionInBounds({Vector3(0), Vector3(1)}); }, 3},
        {"RandomRange", [] { Utils::RandomRange(Vector2(0, 5)); }, 1},
        {"RandomVector", [] { Utils::RandomVector(-1, 1); }, 3},
        {"RandomBool", [] { Utils::RandomBool(); }, 1},
        {"RandomElement", [&] { Utils::RandomElement(ints); }, 1},
        {"RandomElement(empty)", [&] { Utils::RandomElement(none); }, 1},
        {"PercentToValue", [] { Utils::PercentToValue(5); }, 0},
        {"PercentToMultiplier", [] { Utils::PercentToMultiplier(5); }, 0},
        {"NormalizeValue", [] { Utils::NormalizeValue(5, 0, 10); }, 0},
        {"AngleLerp", [] { Utils::AngleLerp(Vector3(0), Vector3(90), 0.5f); }, 0},
        {"GetTotalDistance", [] { Utils::GetTotalDistance(BezierSpline()); }, 0},
        {"Shuffle", [] {
             std::vector<int> v{1, 2, 3, 4};
             Rng own(7);
             Utils::Shuffle(v, own);
         }, 0},
    };
    for (const DrawCase& c : cases) {
        Random::InitState(kSeed);
        // The count is compared before and after the call, so it does not matter whether InitState
        // resets it.
        const std::uint64_t before = Random::DrawCount();
        c.call();
        EXPECT_EQ(Random::DrawCount() - before, c.draws) << c.name;
    }
}

// The helpers turn the global sequence into values exactly as stated, so a
// generator seeded the same way predicts them.
TEST(Utils, RandomHelpersMapTheirDrawsInOrder) {
    Random::InitState(kSeed);
    // The reference has to repeat each draw of the helpers in the same order. One draw too many or
    // too few would make the checks after it fail as well.
    Rng ref(kSeed);

    const Utils::Bounds box{Vector3(-1, 2, 10), Vector3(3, 4, 30)};
    const Vector3 p = Utils::GetRandomPositionInBounds(box);
    // Drawn into separate variables because declarators are evaluated from left to right. Inside
    // one constructor call the order of the arguments would be open.
    const float ux = ref.value(), uy = ref.value(), uz = ref.value();
    // The minimum plus the draw times the size: x runs from -1 to 3, so the size is 4.
    EXPECT_FLOAT_EQ(p.x, -1 + ux * 4);
    EXPECT_FLOAT_EQ(p.y, 2 + uy * 2);
    EXPECT_FLOAT_EQ(p.z, 10 + uz * 20);

    const Vector3 v = Utils::RandomVector(-5, 5);
    const float vx = ref.Range(-5.0f, 5.0f), vy = ref.Range(-5.0f, 5.0f), vz = ref.Range(-5.0f, 5.0f);
    EXPECT_EQ(v, Vector3(vx, vy, vz));

    EXPECT_EQ(Utils::RandomRange(Vector2(2, 8)), ref.Range(2.0f, 8.0f));
    // A draw of 0 means true and 1 means false. Swapping them would keep the odds but change
    // seeded levels.
    EXPECT_EQ(Utils::RandomBool(), ref.Range(0, 2) == 0);

    const std::vector<std::string> names{"a", "b", "c", "d", "e"};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Utils::RandomElement(names), names[ref.Range(0, 5)]);

    for (int i = 0; i < 200; ++i) {
        // Gives whole numbers from 1 to 100, so a chance of 37 succeeds for exactly 37 of the 100
        // possible values.
        const int r = ref.Range(1, 101);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 100);
        EXPECT_EQ(Utils::CalculateChance(37), r <= 37);
    }
    for (int i = 0; i < 200; ++i) {
        // The range starts just above zero, so a chance of 0 has no draw that reaches it.
        const float r = ref.Range(0.00001f, 100.0f);
        EXPECT_EQ(Utils::CalculateChance(37.5f), r <= 37.5f);
    }
}

TEST(Utils, ChanceBoundsHoldForEveryDraw) {
    Random::InitState(99);
    for (int i = 0; i < 2000; ++i) {
        // The lowest draw is 1, so 0 and anything below it fail. The highest is 100, so 100 and
        // anything above it succeed.
        EXPECT_FALSE(Utils::CalculateChance(0));
        EXPECT_FALSE(Utils::CalculateChance(-5));
        EXPECT_TRUE(Utils::CalculateChance(100));
        EXPECT_TRUE(Utils::CalculateChance(250));
        EXPECT_FALSE(Utils::CalculateChance(0.0f));
        EXPECT_TRUE(Utils::CalculateChance(100.0f));
    }
    // The smallest float draw is above zero: a unit draw of exactly 0 still misses.
    Rng probe(0);
    probe.SetState({0, 0, 0, 0});  // the next draw is 0
    EXPECT_EQ(probe.value(), 0.0f);
    const Rng::State saved = Random::Global().GetState();
    // Forces the lowest possible unit draw, which random sampling would hardly ever hit. It maps
    // to 0.00001, still above a chance of 0.
    Random::Global().SetState({0, 0, 0, 0});
    EXPECT_FALSE(Utils::CalculateChance(0.0f));
    Random::Global().SetState(saved);  // an all-zero state would stay zero
}

TEST(Utils, EmptyRandomElementAnswersADefaultValue) {
    const std::vector<std::string> none;
    EXPECT_EQ(Utils::RandomElement(none), "");
}

TEST(Utils, PercentAndNormaliseTable) {
    struct Case {
        float got, want;
    };
    // PercentToMultiplier gives what is left after a reduction and is not clamped: 150 percent
    // gives 1 - 1.5 = -0.5. NormalizeValue is clamped to 0 and 1, and 3 between 2 and 6 gives 1 /
    // 4.
    const Case cases[] = {
        {Utils::PercentToValue(25), 0.25f},       {Utils::PercentToMultiplier(25), 0.75f},
        {Utils::PercentToMultiplier(100), 0.0f},  {Utils::PercentToMultiplier(0), 1.0f},
        {Utils::PercentToMultiplier(150), -0.5f}, {Utils::NormalizeValue(5, 0, 10), 0.5f},
        {Utils::NormalizeValue(-3, 0, 10), 0.0f}, {Utils::NormalizeValue(42, 0, 10), 1.0f},
        {Utils::NormalizeValue(3, 2, 6), 0.25f},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_FLOAT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(Utils, ShuffleSwapsTheFirstElementEachPassWithOwnGenerator) {
    std::vector<int> list{10, 20, 30, 40, 50, 60};
    std::vector<int> expected = list;
    Rng rnd(5);
    Rng ref(5);
    Random::InitState(kSeed);
    const std::uint64_t globalBefore = Random::DrawCount();

    Utils::Shuffle(list, rnd);
    // Each pass swaps element 0 with one of the first k, with k running from 6 down to 1. The last
    // pass can only pick element 0 itself but still draws, so six elements cost six draws.
    for (int k = 6; k >= 1; --k) std::swap(expected[0], expected[static_cast<size_t>(ref.Range(0, k))]);

    EXPECT_EQ(list, expected);
    EXPECT_EQ(rnd.DrawCount(), 6u);
    // A shuffle with its own generator leaves the global sequence where it was.
    EXPECT_EQ(Random::DrawCount(), globalBefore);

    std::vector<int> empty;
    Rng r0(1);
    Utils::Shuffle(empty, r0);
    EXPECT_EQ(r0.DrawCount(), 0u);

    std::vector<int> one{7};
    Rng r1(1);
    Utils::Shuffle(one, r1);
    // One element cannot move, yet its pass still makes a draw.
    EXPECT_EQ(r1.DrawCount(), 1u);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(Utils, SwapExchangesAndIgnoresIndicesOutsideTheList) {
    std::vector<int> v{1, 2, 3};
    Utils::Swap(v, 0, 2);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
    Utils::Swap(v, 1, 1);
    // The list has three elements, so -1 and 3 lie just outside at either end. The whole swap is
    // then skipped, including its valid index.
    Utils::Swap(v, -1, 0);
    Utils::Swap(v, 0, 3);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
}

TEST(Utils, AngleLerpTakesTheShorterArcWithClampedT) {
    struct Case {
        float a, b, t, want;
    };
    // The result is not wrapped back into one turn. From 350 to 10 the shorter way is +20, so the
    // middle is 360, and from 720 to 30 it is +30, which gives 750.
    const Case cases[] = {
        {350, 10, 0.5f, 360},  // across 0, not back through 180
        {10, 350, 0.5f, 0},
        {0, 90, 2.0f, 90},  // t clamped
        {0, 90, -1.0f, 0},
        {0, 270, 1.0f, -90},
        {720, 30, 1.0f, 750},
    };
    for (const Case& c : cases) EXPECT_NEAR(Utils::LerpAngle(c.a, c.b, c.t), c.want, 1e-4f) << c.a << "->" << c.b;
    // Each axis is treated on its own: x goes from 350 by half of +20, y by half of 90 and z by
    // half of 10.
    const Vector3 r = Utils::AngleLerp(Vector3(350, 0, 180), Vector3(10, 90, 190), 0.5f);
    EXPECT_NEAR(r.x, 360, 1e-4f);
    EXPECT_NEAR(r.y, 45, 1e-4f);
    EXPECT_NEAR(r.z, 185, 1e-4f);
}

TEST(Utils, DampAngleSettlesOnTheShorterArcWithoutOvershoot) {
    Vector3 angle(350, 0, 90);
    const Vector3 target(10, 0, -90);  // +20 for x, none for y, +/-180 for z
    Vector3 velocity(0);
    float lastX = angle.x;
    // 200 steps of 0.02 s are 4 s, twenty times the smoothing time, so the angle has time to
    // settle.
    for (int i = 0; i < 200; ++i) {
        angle = Utils::DampAngle(angle, target, velocity, 0.2f, 0.02f);
        EXPECT_GE(angle.x, lastX);   // never turns back
        EXPECT_LE(angle.x, 370.0f);  // never passes the target
        lastX = angle.x;
    }
    EXPECT_NEAR(angle.x, 370, 0.01f);
    EXPECT_EQ(angle.y, 0.0f);
    // At exactly half a turn either direction is as short, so z may settle at 270 or at -90.
    // Adding a full turn before the remainder makes both read 270.
    EXPECT_NEAR(std::fmod(angle.z + 360.0f, 360.0f), 270.0f, 0.01f);
    EXPECT_NEAR(velocity.x, 0, 0.05f);

    // One step against the formula written in the header.
    float v = 5;
    const float out = Utils::SmoothDampAngle(0, 100, v, 0.5f, 0.1f);
    // w is 2 / 0.5 = 4, x is w times the 0.1 s step, and c is the start minus the target, 0 - 100.
    const float w = 4, x = 0.4f, e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x), c = -100;
    const float tmp = (5 + w * c) * 0.1f;
    EXPECT_FLOAT_EQ(out, 100 + (c + tmp) * e);
    // The velocity is passed by reference and rewritten on each step. The caller has to keep it
    // and hand it back on the next call.
    EXPECT_FLOAT_EQ(v, (5 - w * tmp) * e);

    // No time step: nothing moves.
    Vector3 still(3);
    const Vector3 held = Utils::DampAngle(Vector3(0), Vector3(90), still, 0.3f, 0.0f);
    EXPECT_EQ(held, Vector3(0));
    // The velocity keeps its value as well, so motion can carry on after a pause.
    EXPECT_EQ(still, Vector3(3));
}

TEST(Utils, DampAngleUsesTheFramesTimeStep) {
    World world;
    world.Frame(0.05f);
    // One velocity for each call, since the first call changes the one it is given.
    Vector3 v1(0), v2(0);
    EXPECT_EQ(Utils::DampAngle(Vector3(0), Vector3(90), v1, 0.3f),
              Utils::DampAngle(Vector3(0), Vector3(90), v2, 0.3f, world.time().deltaTime));
    // With a zero step both calls would return the start angle and agree for the wrong reason.
    EXPECT_GT(world.time().deltaTime, 0.0f);
}

TEST(Utils, TotalDistanceIsTheTwentyChordPolyline) {
    // A straight cubic with evenly spaced handles runs at constant speed.
    const BezierSpline line({Vector3(0), Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(3, 0, 0)});
    EXPECT_NEAR(Utils::GetTotalDistance(line), 3.0f, 1e-5f);
    // A parameter past the end gives the end point, so a sample that lands slightly over 1 adds no
    // length.
    EXPECT_EQ(line.GetPoint(1.05f), Vector3(3, 0, 0));

    // Two straight curves meeting at a corner, at uneven speed: the chords
    // still add up to the two legs.
    const BezierSpline bend({Vector3(0), Vector3(0, 0, 5), Vector3(0, 0, 10), Vector3(0, 0, 10), Vector3(0, 0, 10),
                             Vector3(5, 0, 10), Vector3(10, 0, 10)});
    EXPECT_EQ(bend.CurveCount(), 2);
    EXPECT_EQ(bend.GetPoint(0.5f), Vector3(0, 0, 10));
    // The corner at 0.5 has to fall on the end of a chord. A chord cutting across it would make
    // the sum fall short of 10 + 10.
    const float length = Utils::GetTotalDistance(bend);
    EXPECT_NEAR(length, 20.0f, 1e-4f);  // both curves are straight segments here

    // A rounded corner: chords cut it, so the estimate lies between the
    // end-to-end chord and the handle polygon.
    const BezierSpline rounded({Vector3(0), Vector3(0, 0, 10), Vector3(0, 0, 10), Vector3(10, 0, 10)});
    const float arc = Utils::GetTotalDistance(rounded);
    // The straight line between the ends is about 14.14 long and the handle polygon 10 + 10 = 20.
    EXPECT_GT(arc, std::sqrt(200.0f));
    EXPECT_LT(arc, 20.0f);

    // A single point has no curve and an empty spline has no points. Both count as length 0.
    EXPECT_EQ(Utils::GetTotalDistance(BezierSpline({Vector3(4, 5, 6)})), 0.0f);
    EXPECT_EQ(Utils::GetTotalDistance(BezierSpline()), 0.0f);
}

TEST(Utils, AveragesUseWorldPositions) {
    const std::vector<Vector3> points{{0, 0, 0}, {2, 4, 6}, {4, 2, 0}};
    EXPECT_EQ(Utils::GetAverage(points), Vector3(2, 2, 2));
    // An empty list divides zero by zero, so callers get NaN and have to check for an empty list
    // themselves.
    EXPECT_TRUE(std::isnan(Utils::GetAverage(std::vector<Vector3>{}).x));

    World world;
    GameObject& parent = world.CreateGameObject("parent");
    parent.transform().SetPosition(Vector3(10, 0, 0));
    GameObject& child = world.CreateGameObject("child", &parent.transform());
    // In the world the child stands at 10, 2, 0, and averaged with 0, 0, 4 that is 5, 1, 2. With
    // local positions x would come out as 0.
    child.transform().SetLocalPosition(Vector3(0, 2, 0));
    GameObject& other = world.CreateGameObject("other");
    other.transform().SetPosition(Vector3(0, 0, 4));
    const std::vector<Transform*> ts{&child.transform(), &other.transform()};
    EXPECT_EQ(Utils::GetAveregePos(ts), Vector3(5, 1, 2));
}

TEST(Utils, ClearChildrenDestroysAtTheEndOfTheFrame) {
    World world;
    GameObject& root = world.CreateGameObject("root");
    // A handle turns false once its object is gone, so it can still be tested after the frame. A
    // plain reference could not.
    Handle<GameObject> a = &root.CreateChild("a");
    Handle<GameObject> b = &root.CreateChild("b");
    b->CreateChild("grandchild");
    GameObject& lonely = world.CreateGameObject("lonely");

    Utils::ClearChildren(root.transform());
    // A transform without children is left as it is, and its own object stays alive.
    Utils::ClearChildren(lonely.transform());
    // The grandchild is not part of this number, since childCount covers direct children.
    EXPECT_EQ(root.transform().childCount(), 2);  // still counted this frame
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_TRUE(b->IsDestroyed());
    EXPECT_FALSE(root.IsDestroyed());
    world.Frame(0.02f);
    EXPECT_EQ(root.transform().childCount(), 0);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(lonely.IsAlive());
}

TEST(Utils, CompareTagsMatchesAnyTag) {
    World world;
    GameObject& go = world.CreateGameObject("unit");
    go.SetTag("Player");
    const Transform& t = go.transform();
    EXPECT_TRUE(Utils::CompareTags(t, std::vector<std::string>{"Enemy", "Player"}));
    // "player" does not match the tag "Player", so the comparison respects case.
    EXPECT_FALSE(Utils::CompareTags(t, std::vector<std::string>{"Enemy", "player"}));
    // With no tags to compare there is no match, so an empty list does not mean that any tag will
    // do.
    EXPECT_FALSE(Utils::CompareTags(t, std::vector<std::string>{}));
}
