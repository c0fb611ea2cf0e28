// The joystick driven through the real event system: pointer events fed to
// engine::Input, frames run by the world.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kit/input/Joy.h"

using namespace engine;
using namespace engine::ui;
using Oskvane::GameKit::Joy;

namespace {

// Pointer events are queued in engine::Input, the next world frame hands them to the stick through
// the canvas, and the tests then read its value, flags, handle and base. Input is shared by the
// whole process while the world belongs to one test, so setup clears the former before it builds
// the latter. A first frame has to run before a test touches the stick, because that is when it
// takes its centre from the handle. After that each test feeds one or more pointer positions, runs
// a frame and checks the outcome.
constexpr float kDt = 0.02f;
// The middle of the stick's area, which spans 1080 by 600 pixels from the bottom left corner of
// the screen.
const Vector2 kCentre(540, 300);

class JoyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests end with the finger still down, and the input state outlives their world.
        // Without the reset that press would carry over into the next test.
        Input::Reset();
        Input::SetScreenSize({1080, 1920});
        GameObject& canvasGo = world.CreateGameObject("Canvas");
        canvasGo.AddComponent<RectTransform>();
        canvasGo.AddComponent<Canvas>();
        // The stick's area: the lower part of the screen.
        area = &world.CreateGameObject("Joy", &canvasGo.transform());
        auto& rt = area->AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {1, 0});
        rt.SetPivot({0.5f, 0.0f});
        rt.SetSizeDelta({0, 600});
        rt.SetAnchoredPosition({0, 0});
        area->AddComponent<Image>();
        base = &MakeDisc("Base");
        knob = &MakeDisc("Handle");
        joy = &area->AddComponent<Joy>();
        // Both discs must be assigned before the first frame, since the stick measures its centre
        // from the handle there.
        joy->movable = knob;
        joy->background = base;
        world.Frame(kDt);  // Start: the centre is where the handle stands
    }

    GameObject& MakeDisc(const char* name) {
        GameObject& go = world.CreateGameObject(name, &area->transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetSizeDelta({100, 100});
        go.transform().SetPosition(Vector3(kCentre, 0.0f));
        // The discs lie on top of the area, so they must let the pointer through. The press then
        // lands on the area's own image, on the object that carries the stick.
        go.AddComponent<Image>().SetRaycastTarget(false);
        return go;
    }

    void Press(Vector2 p) { Input::FeedPointer(p, true); }
    void Release(Vector2 p) { Input::FeedPointer(p, false); }
    void Frame() { world.Frame(kDt); }
    // Presses at the centre and drags to `to`, then runs one frame.
    void DragTo(Vector2 to) {
        Press(kCentre);
        // Both positions are fed before a single frame, so that frame handles the press, the start
        // of the drag and the movement together.
        Input::FeedPointer(to, true);
        Frame();
    }
    Vector2 HandleOffset() const { return Vector2(knob->transform().position()) - kCentre; }

    World world;
    GameObject* area = nullptr;
    GameObject* base = nullptr;
    GameObject* knob = nullptr;
    Joy* joy = nullptr;
};

// The reach is 64 pixels and each axis is squared with its sign kept: 32 / 64 = 0.5 gives 0.25,
// and -64 gives -1. The finger at (300, 400) is 500 away in direction (0.6, 0.8), so the value is
// (0.36, 0.64) and the handle stops at 64 times the direction, (38.4, 51.2).
TEST_F(JoyTest, ContinuousValueIsTheSquaredDeflectionAndTheHandleStaysWithinReach) {
    struct Case {
        Vector2 finger;  // offset from the centre
        Vector2 value;
        Vector2 handle;
    } cases[] = {
        {{32, 0}, {0.25f, 0}, {32, 0}},
        {{-64, 0}, {-1, 0}, {-64, 0}},
        {{-300, 0}, {-1, 0}, {-64, 0}},
        {{0, -32}, {0, -0.25f}, {0, -32}},
        {{300, 400}, {0.36f, 0.64f}, {38.4f, 51.2f}},  // clamped along its direction
    };
    for (const Case& c : cases) {
        DragTo(kCentre + c.finger);
        EXPECT_NEAR(joy->Value().x, c.value.x, 1e-4f) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(joy->Value().y, c.value.y, 1e-4f) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(HandleOffset().x, c.handle.x, 1e-3f);
        EXPECT_NEAR(HandleOffset().y, c.handle.y, 1e-3f);
        EXPECT_TRUE(joy->Dragging());
        EXPECT_TRUE(joy->Pressing());
        // Ending the drag here makes the next case start with a fresh press at the centre.
        Release(kCentre + c.finger);
        Frame();
    }
    EXPECT_EQ(Vector2(base->transform().position()), kCentre);  // the base never left the centre
}

TEST_F(JoyTest, SwipeValueIsTheLastFramesMovement) {
    joy->continuous = false;
    Press(kCentre);
    Input::FeedPointer(kCentre + Vector2(30, 0), true);
    Frame();
    EXPECT_EQ(joy->Value(), Vector2(30, 0));
    Input::FeedPointer(kCentre + Vector2(130, -20), true);  // no reach limit when swiping
    Frame();
    // The movement is taken from the previous frame's finger, not from the centre: (130, -20)
    // minus (30, 0).
    EXPECT_EQ(joy->Value(), Vector2(100, -20));
    Frame();  // finger held still
    EXPECT_EQ(joy->Value(), Vector2(0, 0));
}

// The raw value drops to zero in the release frame, while the smoothed one loses the fraction kDt
// * smoothing of itself per frame, starting with that same frame.
TEST_F(JoyTest, AfterADragTheValueIsZeroAndTheSmoothedValueDecays) {
    int starts = 0, ends = 0;
    joy->onDragStart.Add(this, [&] { ++starts; });
    joy->onDragEnd.Add(this, [&] { ++ends; });
    DragTo(kCentre + Vector2(64, 0));
    for (int i = 0; i < 30; ++i) Frame();  // smoothed value settles near 1
    const float before = joy->ValueSmoothed().x;
    EXPECT_GT(before, 0.99f);

    Release(kCentre + Vector2(64, 0));
    Frame();
    EXPECT_EQ(joy->Value(), Vector2(0, 0));
    EXPECT_FALSE(joy->Dragging());
    EXPECT_FALSE(joy->Pressing());
    EXPECT_EQ(HandleOffset(), Vector2(0, 0));
    const float factor = 1.0f - kDt * joy->smoothing;
    EXPECT_NEAR(joy->ValueSmoothed().x, before * factor, 1e-5f);
    const float once = joy->ValueSmoothed().x;
    Frame();
    EXPECT_NEAR(joy->ValueSmoothed().x, once * factor, 1e-5f);
    // Counted before the second drag below, which would raise the counters again.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);

    // Disabling zeroes both at once.
    DragTo(kCentre + Vector2(-64, 0));
    // No frame runs after this call, so the values, the flag and the handle must be reset by the
    // disabling itself.
    joy->SetEnabled(false);
    EXPECT_EQ(joy->Value(), Vector2(0, 0));
    EXPECT_EQ(joy->ValueSmoothed(), Vector2(0, 0));
    EXPECT_FALSE(joy->Pressing());
    EXPECT_EQ(HandleOffset(), Vector2(0, 0));
}

TEST_F(JoyTest, PressAndReleaseWithoutDragOnlyTogglePressing) {
    Press(kCentre);
    Frame();
    EXPECT_TRUE(joy->Pressing());
    EXPECT_FALSE(joy->Dragging());
    Release(kCentre);
    Frame();
    EXPECT_FALSE(joy->Pressing());
}

// The press is away from the centre but inside the area, which is enough to set the time scale
// back to 1. It has to work while scaled time stands still.
TEST_F(JoyTest, TouchingThePausedStickResumesTheGame) {
    Time::SetTimeScale(0.0f);
    Frame();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Press({100, 100});
    Frame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(joy->Pressing());
}

TEST_F(JoyTest, FreeCentreMovesToWhereEachDragBegins) {
    joy->constrained = false;
    const Vector2 begin(200, 150);  // the first point past the drag threshold
    Press(begin - Vector2(20, 0));
    Input::FeedPointer(begin, true);
    Frame();
    EXPECT_EQ(Vector2(base->transform().position()), begin);
    EXPECT_EQ(base->transform().position().z, 0.0f);
    Input::FeedPointer(begin + Vector2(32, 0), true);
    Frame();
    EXPECT_NEAR(joy->Value().x, 0.25f, 1e-5f);
    Release(begin + Vector2(32, 0));
    Frame();
    EXPECT_EQ(Vector2(knob->transform().position()), begin);  // back to this drag's centre

    // The next drag is measured from its own beginning.
    const Vector2 second(800, 400);
    // The 15 pixels to the next point are enough to begin a drag, so the centre lands on that
    // point and not on the press.
    Press(second - Vector2(0, 15));
    Input::FeedPointer(second, true);
    // Fed in the same frame as the beginning. The centre must still be the earlier point: 64
    // pixels below it is full reach, hence -1.
    Input::FeedPointer(second + Vector2(0, -64), true);
    Frame();
    EXPECT_NEAR(joy->Value().y, -1.0f, 1e-5f);
    EXPECT_EQ(Vector2(base->transform().position()), second);
}

}  // namespace
