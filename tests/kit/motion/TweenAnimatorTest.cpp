// The kit's animation curve and its Tween animator component, frame by frame.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Image.h"
#include "kit/motion/AnimationCurve.h"
#include "kit/motion/Tween.h"

using namespace engine;
using Oskvane::GameKit::AnimationCurve;
using Oskvane::GameKit::Keyframe;
using KitTween = Oskvane::GameKit::Tween;

// The curve is checked on its own first, by evaluating it at chosen times, and then through the
// component that uses it to move, turn, scale and colour an object. The component captures a
// resting state when it starts, and a pass blends from that state to the animation's target by the
// curve's value at the elapsed time. The component tests therefore set up the object, start the
// tween with a frame of zero length, call Play and step frames of known length. Their expected
// values follow from rest, target and elapsed time.
TEST(AnimationCurve, HermiteBetweenKeysAndWrapModesOutside) {
    const AnimationCurve line = KitTween::Animation{}.curve;  // the default: (0, 0) to (1, 1)
    // Halfway, at time 1, this gives half of 4. At 0.5 the position is s = 0.25 and 3s^2 - 2s^3 =
    // 0.15625, so the value is 0.625.
    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 2.0f, 4.0f);
    // Both values are 0, so whatever shows between the keys comes from the first key's slope of 4:
    // 4 * 0.125 = 0.5 in the middle.
    AnimationCurve bump({{0.0f, 0.0f, 4.0f, 4.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    struct Case {
        const AnimationCurve* curve;
        float t, expected;
    };
    for (const Case& c : {Case{&line, 0.25f, 0.25f}, Case{&line, 1.2f, 1.0f}, Case{&line, -3.0f, 0.0f},
                          Case{&ease, 1.0f, 2.0f}, Case{&ease, 0.5f, 4.0f * (3 * 0.0625f - 2 * 0.015625f)},
                          Case{&bump, 0.5f, 4.0f * 0.125f},  // h10 = s^3 - 2s^2 + s at s = 0.5
                          Case{&bump, 1.0f, 0.0f}})
        EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << c.t;

    // Inside its range the value is the time minus 1. Time 4 wraps to 2 and gives 1. Time 0.5
    // mirrors to 1.5 and gives 0.5, and -1.5 folds twice to 2.5 and gives 1.5.
    AnimationCurve saw = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 2.0f);
    saw.postWrapMode = AnimationCurve::WrapMode::Loop;
    saw.preWrapMode = AnimationCurve::WrapMode::PingPong;
    EXPECT_NEAR(saw.Evaluate(4.0f), 1.0f, 1e-5f);   // loops: 4 is 2 into the range
    EXPECT_NEAR(saw.Evaluate(0.5f), 0.5f, 1e-5f);   // ping-pong backwards before the first key
    EXPECT_NEAR(saw.Evaluate(-1.5f), 1.5f, 1e-5f);  // and forwards again
    // Infinity has no remainder to loop with, so the last key's value is returned instead of NaN.
    EXPECT_EQ(saw.Evaluate(std::numeric_limits<float>::infinity()), 2.0f);

    // An infinite slope turns the segment into a step: the first value holds right up to the next
    // key's time.
    AnimationCurve step({{0.0f, 1.0f, 0.0f, std::numeric_limits<float>::infinity()}, {1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

// AddKey returns the index at which the key was put, or -1 if it was refused. A second key at time
// 2 is refused and the old value 7 stays. NaN is refused as well, since it compares false with
// every time and would break the order. Removing an index out of range does nothing.
TEST(AnimationCurve, KeysStayOrderedAndUnique) {
    AnimationCurve c;
    EXPECT_EQ(c.Evaluate(3.0f), 0.0f);
    EXPECT_EQ(c.AddKey(2.0f, 7.0f), 0);
    EXPECT_EQ(c.Evaluate(-10.0f), 7.0f);  // one key: constant
    EXPECT_EQ(c.AddKey(1.0f, 3.0f), 0);
    EXPECT_EQ(c.AddKey(2.0f, 9.0f), -1);
    EXPECT_EQ(c.AddKey(std::nanf(""), 1.0f), -1);
    EXPECT_EQ(c.length(), 2);
    EXPECT_EQ(c.keys()[1].value, 7.0f);
    c.RemoveKey(5);
    c.RemoveKey(0);
    EXPECT_EQ(c.length(), 1);
}

namespace {

class TweenAnimator : public ::testing::Test {
protected:
    // Frame time is capped by this limit, so long steps could otherwise be cut short and the
    // expected positions would not be reached.
    TweenAnimator() { world.time().maximumDeltaTime = 10.0f; }  // half-pass steps in one frame
    World world;
    GameObject& go = world.CreateGameObject("panel");
    ui::Image& image = go.AddComponent<ui::Image>();
    KitTween* tween = nullptr;

    // An animation that only moves, so other channels are checked separately.
    static KitTween::Animation Move(const char* name, Vector3 offset, float time = 1.0f) {
        KitTween::Animation a;
        a.name = name;
        a.targetPos = offset;
        a.animateRot = a.animateScale = a.animateColor = false;
        a.maxTime = time;
        return a;
    }
    KitTween& Make(std::vector<KitTween::Animation> animations, bool loop = false) {
        tween = &go.AddComponent<KitTween>();
        tween->graphic = &image;
        tween->loop = loop;
        tween->animations = std::move(animations);
        // Changes made to the object before Make belong to the resting state, changes after it do
        // not. The zero step starts the component without using up any time.
        world.Frame(0.0f);  // starts it: the resting state is captured
        return *tween;
    }
    Vector3 Pos() const { return go.transform().localPosition(); }
};

}  // namespace

TEST_F(TweenAnimator, PlayMovesFromRestAndRestartsFromRest) {
    go.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    KitTween& t = Make({Move("up", {0.0f, 1.0f, 0.0f})});
    t.Play("up");
    for (int i = 0; i < 4; ++i) world.Frame(0.25f);
    EXPECT_EQ(Pos(), Vector3(2.0f, 1.0f, 0.0f));
    // The object stands at the end position now. A pass that started from there instead of from
    // rest would climb to y = 2.
    t.Play(0);
    world.Frame(0.25f);
    t.Play(0);  // while running: back to rest at once
    EXPECT_EQ(Pos(), Vector3(2.0f, 0.0f, 0.0f));
    EXPECT_TRUE(t.isPlaying());
    EXPECT_EQ(t.t(), 0.0f);
}

TEST_F(TweenAnimator, PassEndsOneFrameAfterItsLastAppliedFrame) {
    KitTween& t = Make({Move("a", {4.0f, 0.0f, 0.0f})});
    t.Play(0);
    for (int i = 0; i < 3; ++i) world.Frame(0.3f);
    // Three steps give t = 0.9, and 0.9 * 4 = 3.6.
    EXPECT_NEAR(Pos().x, 3.6f, 1e-5f);
    world.Frame(0.3f);  // t = 1.2: the curve holds its last key, p = 1
    EXPECT_NEAR(t.td(), 1.0f, 1e-6f);
    EXPECT_NEAR(Pos().x, 4.0f, 1e-5f);
    EXPECT_TRUE(t.isPlaying());
    // A marker position that no frame of this animation would produce, so any further write would
    // show.
    go.transform().SetLocalPosition({9.0f, 0.0f, 0.0f});
    world.Frame(0.3f);  // the end-of-pass frame applies nothing
    EXPECT_FALSE(t.isPlaying());
    EXPECT_EQ(Pos().x, 9.0f);
}

TEST_F(TweenAnimator, LoopRestartsFromRestAfterEachPass) {
    KitTween& t = Make({Move("a", {4.0f, 0.0f, 0.0f})}, true);
    t.Play(0);
    for (int i = 0; i < 4; ++i) world.Frame(0.25f);
    EXPECT_EQ(Pos().x, 4.0f);
    world.Frame(0.25f);  // end of pass: nothing applied, still playing
    EXPECT_EQ(Pos().x, 4.0f);
    EXPECT_TRUE(t.isPlaying());
    world.Frame(0.25f);  // one frame step into the next pass
    // The new pass counts from zero: 0.25 * 4 = 1. If the end frame's own 0.25 were carried over,
    // x would be 2.
    EXPECT_FLOAT_EQ(Pos().x, 1.0f);
}

// A pass of zero length must not divide by its duration or jump to the target. Without looping it
// ends, with looping it goes on playing without moving.
TEST_F(TweenAnimator, ZeroTimeNeverMoves) {
    for (bool loop : {false, true}) {
        go.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        KitTween& t = Make({Move("a", {4.0f, 0.0f, 0.0f}, 0.0f)}, loop);
        t.Play(0);
        for (int i = 0; i < 3; ++i) world.Frame(0.1f);
        EXPECT_EQ(t.isPlaying(), loop);
        EXPECT_EQ(Pos().x, 0.0f);
        // Removes this round's component so that the next Make starts a fresh one on the same
        // object.
        world.Destroy(*tween);
        world.Frame(0.0f);
    }
}

TEST_F(TweenAnimator, ColourSwitchScaleIsAbsoluteAndRotationTakesTheLongWay) {
    image.SetColor({0.2f, 0.2f, 0.2f, 1.0f});
    go.transform().SetLocalScale(Vector3(2.0f));
    go.transform().SetLocalEulerAngles({0.0f, 350.0f, 0.0f});
    KitTween::Animation a;
    a.name = "spin";
    // An offset added to the resting angle: 350 - 340 = 10, and halfway 350 - 170 = 180. The short
    // way from 350 to 10 would pass through 0 instead.
    a.targetRot = {0.0f, -340.0f, 0.0f};
    // Not a factor on the resting scale of 2 but the final scale, so halfway is 1.5.
    a.targetScale = 1.0f;
    a.animateColor = false;
    a.targetColor = {1.0f, 0.0f, 0.0f, 1.0f};
    KitTween& t = Make({a});
    t.Play(0);
    // Painted after Play, so this grey differs from the captured one and shows whether a frame
    // writes the colour.
    image.SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    world.Frame(0.5f);
    EXPECT_NEAR(go.transform().localEulerAngles().y, 180.0f, 1e-2f);  // 350 -> 10 through 180
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.5f);
    EXPECT_EQ(image.color(), Color(0.5f, 0.5f, 0.5f, 1.0f));  // left alone while running
    world.Frame(0.5f);
    EXPECT_NEAR(go.transform().localEulerAngles().y, 10.0f, 1e-2f);
    EXPECT_EQ(go.transform().localScale(), Vector3(1.0f));
    t.Stop();
    // The colour was captured at the start although its channel is off, and Stop restores it along
    // with the rest.
    EXPECT_EQ(image.color(), Color(0.2f, 0.2f, 0.2f, 1.0f));  // every channel is reset
    EXPECT_EQ(go.transform().localScale(), Vector3(2.0f));
    EXPECT_FALSE(t.isPlaying());
}

TEST_F(TweenAnimator, ColourFallsBackToTheTextMesh) {
    GameObject& label = world.CreateGameObject("label");
    TextMesh& mesh = label.AddComponent<TextMesh>();
    mesh.color = {0.0f, 0.0f, 0.0f, 1.0f};
    // No graphic is assigned here, so the text mesh is the only colour target. The default target
    // is white, and a quarter of the way from black gives 0.25.
    KitTween& t = label.AddComponent<KitTween>();
    t.textMesh = &mesh;
    KitTween::Animation a;
    a.animatePos = a.animateRot = a.animateScale = false;
    t.animations = {a};
    t.playOnAwake = true;
    world.Frame(0.0f);  // starts and plays animation 0
    EXPECT_TRUE(t.isPlaying());
    world.Frame(0.25f);
    EXPECT_EQ(mesh.color, Color(0.25f, 0.25f, 0.25f, 1.0f));
}

TEST_F(TweenAnimator, ToEndJumpsAndTheSwitchedOnChannelsContinue) {
    KitTween::Animation a = Move("a", {4.0f, 0.0f, 0.0f});
    a.animateScale = false;
    a.targetScale = 3.0f;
    KitTween& t = Make({a});
    t.Play(0);
    world.Frame(0.25f);
    // Writes the end state of all channels, including those switched off, but leaves the elapsed
    // time at 0.25. The next frame therefore computes t = 0.5 and pulls x back to 2.
    t.ToEnd();
    EXPECT_EQ(Pos().x, 4.0f);
    EXPECT_EQ(go.transform().localScale(), Vector3(3.0f));
    EXPECT_EQ(image.color(), Color(1.0f, 1.0f, 1.0f, 1.0f));
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(Pos().x, 2.0f);                         // from the elapsed time
    EXPECT_EQ(go.transform().localScale(), Vector3(3.0f));  // switched off: keeps the end state
}

TEST_F(TweenAnimator, LookupsAndRefusedPlays) {
    KitTween& t = Make({Move("a", {1.0f, 0.0f, 0.0f}), Move("b", {2.0f, 0.0f, 0.0f}), Move("b", {3.0f, 0.0f, 0.0f})});
    // Two entries share this name and the first one wins. The comparison is case sensitive.
    EXPECT_EQ(t.AnimationByName("b"), 1);
    EXPECT_EQ(t.AnimationByName("B"), -1);
    EXPECT_EQ(t.GetAnimation("b")->TargetPos().x, 2.0f);
    EXPECT_EQ(t.GetAnimation("zzz"), nullptr);
    t.Play("b");
    world.Frame(0.5f);
    LogCapture log;
    t.Play("nothing");
    t.Play(7);
    t.Play(-1);
    // Three plays are refused but only two lines are logged.
    EXPECT_EQ(log.Lines().size(), 2u);
    world.Frame(0.25f);
    EXPECT_TRUE(t.isPlaying());
    // The refused calls neither stop nor rewind the running animation: 0.75 of the way to 2 is
    // 1.5.
    EXPECT_FLOAT_EQ(Pos().x, 1.5f);
}

// No frame has run, so nothing has been captured and Stop writes zeros: the object shrinks to
// nothing and its colour turns transparent. SetScale writes directly and works without a start.
TEST_F(TweenAnimator, BeforeStartTheRestingStateIsZero) {
    KitTween& t = go.AddComponent<KitTween>();
    t.graphic = &image;
    t.Stop();
    EXPECT_EQ(go.transform().localScale(), Vector3(0.0f));
    EXPECT_EQ(image.color(), Color(0.0f, 0.0f, 0.0f, 0.0f));
    t.SetScale(Vector3(2.0f));
    EXPECT_EQ(go.transform().localScale(), Vector3(2.0f));
}

TEST_F(TweenAnimator, AChannelSwitchedOffMidPlayStopsAnimating) {
    // Switched off through each of the two ways in: the record GetAnimation
    // returns, and the list itself.
    for (const bool throughLookup : {true, false}) {
        go.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        go.transform().SetLocalScale(Vector3(1.0f));
        KitTween::Animation a = Move("slide", {4.0f, 0.0f, 0.0f});
        a.animateScale = true;
        a.targetScale = 3.0f;
        // The animation is copied into the component, so changing the local one after this would
        // have no effect on the pass.
        KitTween& t = Make({a});
        t.Play("slide");
        world.Frame(0.25f);
        ASSERT_FLOAT_EQ(Pos().x, 1.0f);
        if (throughLookup)
            t.GetAnimation("slide")->SetAnimatePos(false);
        else
            t.animations[0].SetAnimatePos(false);
        world.Frame(0.25f);
        EXPECT_FLOAT_EQ(Pos().x, 1.0f) << "through lookup: " << throughLookup;
        // Half of the way from the resting 1 to the target 3.
        EXPECT_FLOAT_EQ(go.transform().localScale().x, 2.0f);  // the channel left on goes on
        // The running animation is the list's own entry, not a copy. That is why a switch made
        // through either way reaches the pass at the next frame.
        EXPECT_EQ(t.targetAnimation(), &t.animations[0]);
        world.Destroy(*tween);
        world.Frame(0.0f);
    }
}
