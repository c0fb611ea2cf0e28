// Timing, sequences, loops, kill, time modes and target lifetime of the
// tweening library, driven through real frames of a World.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

using namespace engine;
namespace tw = engine::tween;

namespace {

// Gives Fade and ColorTo a colour to animate. The field is public so that a test can also change
// one channel while a tween is running.
struct Painted : Component {
    Color c{0.2f, 0.4f, 0.6f, 1.0f};
    Color color() const { return c; }
    void SetColor(const Color& v) { c = v; }
};

// Holds a new World with one target object for every test. The order of the members matters: go is
// created from world and tr is taken from go, and members are initialised in the order they are
// declared.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() { world.time().maximumDeltaTime = 100.0f; }  // whole-pass steps in one frame
    World world;
    GameObject& go = world.CreateGameObject("target");
    Transform& tr = go.transform();
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }
};

}  // namespace

TEST(Ease, EndsAreExactAndKnownPointsHold) {
    // Walks the easings by number up to OutElastic, so an enumerator placed after that one would
    // not be covered.
    for (int e = 0; e <= static_cast<int>(tw::Ease::OutElastic); ++e) {
        EXPECT_EQ(tw::Evaluate(static_cast<tw::Ease>(e), 0.0f), 0.0f) << e;
        EXPECT_EQ(tw::Evaluate(static_cast<tw::Ease>(e), 1.0f), 1.0f) << e;
        EXPECT_EQ(tw::Evaluate(static_cast<tw::Ease>(e), 7.0f), 1.0f) << e;  // clamped input
    }
    struct Case {
        tw::Ease ease;
        float t, expected;
    };
    // The expected values follow from the curves: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75,
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutCubic at 0.5 is 1 - 0.125 = 0.875.
    for (const Case& c : {Case{tw::Ease::Linear, 0.3f, 0.3f}, Case{tw::Ease::InQuad, 0.5f, 0.25f},
                          Case{tw::Ease::OutQuad, 0.5f, 0.75f}, Case{tw::Ease::InOutQuad, 0.25f, 0.125f},
                          Case{tw::Ease::OutCubic, 0.5f, 0.875f}, Case{tw::Ease::InOutSine, 0.5f, 0.5f}})
        EXPECT_NEAR(tw::Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    EXPECT_GT(tw::Evaluate(tw::Ease::OutBack, 0.8f), 1.0f);  // overshoots
    EXPECT_EQ(tw::kDefaultEase, tw::Ease::OutQuad);
}

TEST_F(TweenTest, MoveAdvancesByTheFrameStepEndsExactlyAndCompletesOnce) {
    tr.SetLocalPosition({1.0f, 2.0f, 3.0f});
    int completed = 0;
    // Goes from 1 to 5 in one second, so each 0.25 s frame adds 1.
    tw::Tween t = tw::LocalMoveX(tr, 5.0f, 1.0f).SetEase(tw::Ease::Linear).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsActive());
    world.Frame(0.25f);  // created before the phase: already advanced in this frame
    EXPECT_FLOAT_EQ(tr.localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(tr.localPosition().y, 2.0f);  // other axes are left alone
    // Changes y in the middle of the tween. LocalMoveX must write x alone, or this 9 would be
    // overwritten by the y it saw at the start.
    tr.SetLocalPosition({tr.localPosition().x, 9.0f, 3.0f});
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(tr.localPosition().y, 9.0f);
    // Reaches 1.15 s, past the end. The value must land on 5 itself, not on 5.6, which is why the
    // check below is exact.
    world.Frame(0.4f);
    EXPECT_EQ(tr.localPosition().x, 5.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    t.Kill();  // safe after completion
    // Asking for completion on a finished tween must not run OnComplete a second time; the count
    // is checked again below.
    t.Kill(true);
    Frames(3, 0.25f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(world.GetSystem<tw::TweenSystem>().ActiveCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndWorldMoveUsesWorldSpace) {
    GameObject& parent = world.CreateGameObject("parent");
    parent.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    // Passing false keeps the local position of 0, so the target now stands at world x = 10, where
    // the move starts.
    tr.SetParent(&parent.transform(), false);
    tw::Move(tr, {14.0f, 0.0f, 0.0f}, 1.0f);
    world.Frame(0.5f);
    EXPECT_NEAR(tr.position().x, 13.0f, 1e-4f);  // 10 + 4 * 0.75
    EXPECT_NEAR(tr.localPosition().x, 3.0f, 1e-4f);
}

TEST_F(TweenTest, TimeModes) {
    // With a time scale of 0, a frame advances scaled tweens by nothing, while unscaled ones still
    // get the full step.
    world.time().timeScale = 0.0f;
    GameObject& other = world.CreateGameObject("other");
    tw::Tween scaled = tw::LocalMoveX(tr, 1.0f, 1.0f).SetEase(tw::Ease::Linear);
    tw::LocalMoveX(other.transform(), 1.0f, 1.0f).SetEase(tw::Ease::Linear).SetUnscaledTime();
    world.Frame(0.5f);
    EXPECT_EQ(tr.localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(other.transform().localPosition().x, 0.5f);
    world.time().timeScale = 0.5f;
    // The scaled tween gets 0.5 * 0.5 = 0.25 s; the unscaled one gets another 0.5 s and reaches
    // its end.
    world.Frame(0.5f);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.25f);
    EXPECT_EQ(other.transform().localPosition().x, 1.0f);
    scaled.Pause();
    // Paused time is lost, not saved up: after Play the tween goes on from 0.25 and gains only the
    // next frame's 0.25.
    world.Frame(0.5f);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.25f);
    EXPECT_FALSE(scaled.IsPlaying());
    scaled.Play();
    world.Frame(0.5f);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.5f);
}

TEST_F(TweenTest, LoopsRestartFromTheStartValue) {
    int completed = 0;
    tw::Tween t = tw::LocalMoveY(tr, 4.0f, 1.0f).SetEase(tw::Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    world.Frame(1.25f);  // one pass plus a quarter of the next
    EXPECT_FLOAT_EQ(tr.localPosition().y, 1.0f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    world.Frame(0.75f);  // exactly at the end of pass 2: the restart shows the start value
    EXPECT_EQ(tr.localPosition().y, 0.0f);
    EXPECT_EQ(completed, 0);
    // The total is now 7 s for 3 passes of 1 s. The surplus is dropped, and the last pass stays on
    // its end value instead of going back to the start as pass 2 did.
    world.Frame(5.0f);  // more than needed: the last pass ends on the end value
    EXPECT_EQ(tr.localPosition().y, 4.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());

    tw::Tween forever = tw::LocalMoveY(tr, 8.0f, 0.5f).SetLoops(-1);
    // 50 frames of 0.3 s make 15 s, or about 30 passes of 0.5 s. The check below asks only for
    // more than 20, which leaves room for rounding.
    Frames(50, 0.3f);
    EXPECT_TRUE(forever.IsActive());
    EXPECT_GT(forever.CompletedLoops(), 20);
}

TEST_F(TweenTest, PunchIsDampedAndEndsExactlyAtItsStart) {
    tr.SetLocalScale(Vector3(2.0f));
    tw::Tween p = tw::PunchScale(tr, Vector3(0.5f), 1.0f, 4, 0.0f).SetEase(tw::Ease::Linear);
    float highest = 0.0f, lowest = 10.0f;
    std::vector<float> peaks;  // one per oscillation with elasticity 0
    float prev = 2.0f, prevDelta = 0.0f;
    // 1/64 has an exact float value, so 64 frames add up to exactly one second and the punch
    // finishes on the last of them.
    for (int i = 0; i < 64; ++i) {
        world.Frame(1.0f / 64.0f);
        const float s = tr.localScale().x;
        highest = std::max(highest, s);
        lowest = std::min(lowest, s);
        // A peak is the last value before a rise turns into a fall or a standstill, so it is prev
        // that is stored, not s.
        if (prevDelta > 0.0f && s - prev <= 0.0f) peaks.push_back(prev);
        prevDelta = s - prev;
        prev = s;
    }
    EXPECT_FALSE(p.IsActive());
    EXPECT_EQ(tr.localScale(), Vector3(2.0f));
    EXPECT_GE(lowest, 2.0f);  // elasticity 0: never past the start
    EXPECT_GT(highest, 2.3f);
    ASSERT_EQ(peaks.size(), 4u);
    for (size_t i = 1; i < peaks.size(); ++i) EXPECT_LT(peaks[i], peaks[i - 1]);

    tw::PunchPosition(tr, {0.0f, 1.0f, 0.0f}, 1.0f, 2, 1.0f).SetEase(tw::Ease::Linear);
    lowest = 0.0f;
    for (int i = 0; i < 64; ++i) {
        world.Frame(1.0f / 64.0f);
        lowest = std::min(lowest, tr.localPosition().y);
    }
    EXPECT_LT(lowest, -0.3f);  // full elasticity swings back past the start
    EXPECT_EQ(tr.localPosition(), Vector3(0.0f));
}

TEST_F(TweenTest, ShakeUsesItsOwnGeneratorAndEndsAtItsStart) {
    Random::InitState(42);
    // The shake must not draw from the shared generator: each extra draw would shift the numbers
    // that every later user of Random gets.
    const auto draws = Random::DrawCount();
    tr.SetLocalPosition({3.0f, 3.0f, 3.0f});
    // Runs a one-second shake to its end in 20 frames and records the position after each. Entry i
    // is the position at (i + 1) * 0.05 s, so a[1] belongs to 0.1 s and a[17] to 0.9 s.
    auto path = [](World& w, Transform& t, bool snapping, bool fadeOut) {
        tw::ShakePosition(t, 1.0f, 0.2f, 10, 90.0f, snapping, fadeOut).SetEase(tw::Ease::Linear);
        std::vector<Vector3> out;
        for (int i = 0; i < 20; ++i) {
            w.Frame(0.05f);
            out.push_back(t.localPosition());
        }
        return out;
    };
    const std::vector<Vector3> a = path(world, tr, false, true);
    EXPECT_EQ(Random::DrawCount(), draws);
    EXPECT_EQ(tr.localPosition(), Vector3(3.0f));
    // Moves, stays within the strength, fades: the last waypoint is nearer than the first.
    const float first = glm::length(a[1] - Vector3(3.0f));  // waypoint 1 at 0.1 s
    const float late = glm::length(a[17] - Vector3(3.0f));  // waypoint 9 at 0.9 s
    // With fade-out the distance shrinks linearly with time: 0.2 * (1 - 0.1) = 0.18 at the first
    // waypoint and 0.2 * (1 - 0.9) = 0.02 at the ninth.
    EXPECT_NEAR(first, 0.2f * 0.9f, 1e-4f);
    EXPECT_NEAR(late, 0.2f * 0.1f, 1e-4f);
    for (const Vector3& p : a) EXPECT_LE(glm::length(p - Vector3(3.0f)), 0.2f + 1e-5f);

    {  // the same creation order in a fresh world gives the same path
        World again;
        GameObject& g = again.CreateGameObject("g");
        g.transform().SetLocalPosition({3.0f, 3.0f, 3.0f});
        EXPECT_EQ(path(again, g.transform(), false, true), a);
    }
    // With snapping on, every position written is a whole number on each axis, so rounding it
    // again changes nothing.
    const std::vector<Vector3> snapped = path(world, tr, true, false);
    for (const Vector3& p : snapped) EXPECT_EQ(p, glm::round(p));
    EXPECT_EQ(Random::DrawCount(), draws);
}

TEST_F(TweenTest, FadeChangesOnlyOpacityAndColorToChangesAll) {
    Painted& g = go.AddComponent<Painted>();
    tw::Fade(g, 0.0f, 1.0f).SetEase(tw::Ease::Linear);
    world.Frame(0.5f);
    EXPECT_FLOAT_EQ(g.c.a, 0.5f);
    g.c.r = 0.9f;  // someone else recolours meanwhile: kept
    // Fade has to take the current colour each step and replace only its alpha; writing back a
    // colour stored at the start would undo the 0.9.
    world.Frame(0.5f);
    EXPECT_EQ(g.c, Color(0.9f, 0.4f, 0.6f, 0.0f));
    // Starts from the colour the fade left, (0.9, 0.4, 0.6, 0), so halfway red is 0.95, green 0.2
    // and alpha 0.5.
    tw::ColorTo(g, Color(1.0f, 0.0f, 0.0f, 1.0f), 1.0f).SetEase(tw::Ease::Linear);
    world.Frame(0.5f);
    EXPECT_NEAR(g.c.r, 0.95f, 1e-5f);
    EXPECT_NEAR(g.c.g, 0.2f, 1e-5f);
    EXPECT_NEAR(g.c.a, 0.5f, 1e-5f);
}

TEST_F(TweenTest, ValueTweensAndZeroDuration) {
    // -1 lies outside the range 10 to 20, so an early call of the setter would be noticed.
    float v = -1.0f;
    tw::To([&](float x) { v = x; }, 10.0f, 20.0f, 2.0f).SetEase(tw::Ease::Linear);
    EXPECT_EQ(v, -1.0f);  // nothing before the first step
    world.Frame(0.5f);
    EXPECT_FLOAT_EQ(v, 12.5f);
    tr.SetLocalScale(Vector3(3.0f));
    // A duration of zero still waits for the first step and then jumps to the end value, so
    // creating the tween changes nothing by itself.
    tw::Scale(tr, 1.0f, 0.0f);
    EXPECT_EQ(tr.localScale(), Vector3(3.0f));
    world.Frame(0.0f);  // applied by the first step, however short
    EXPECT_EQ(tr.localScale(), Vector3(1.0f));
}

TEST_F(TweenTest, RemovedTargetKillsSilently) {
    int completed = 0;
    tw::Tween t = tw::LocalMoveX(tr, 5.0f, 1.0f).OnComplete([&] { ++completed; });
    GameObject& other = world.CreateGameObject("other");
    int calls = 0;
    tw::Sequence s = tw::CreateSequence();
    // The callback sits at the start of an endless 1 s sequence, so it would run again in a second
    // pass if the sequence survived its target.
    s.AppendCallback([&] { ++calls; }).Append(tw::Scale(other.transform(), 2.0f, 1.0f)).SetLoops(-1);
    world.Frame(0.1f);
    EXPECT_EQ(calls, 1);
    world.Destroy(go);
    world.Destroy(other);
    // These 1.5 s would be enough to finish the move and to start the next pass, so counters that
    // do not change mean that both were stopped, without OnComplete.
    Frames(3, 0.5f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(calls, 1);  // the sequence's callbacks stop with its target

    // SetLink ties a target-less tween to an object.
    GameObject& owner = world.CreateGameObject("owner");
    float v = 0.0f;
    // The setter is a bare lambda that names no object, so without the link nothing would end this
    // tween when owner goes away.
    tw::Tween linked = tw::To([&](float x) { v = x; }, 0.0f, 1.0f, 10.0f).SetLink(owner);
    world.Frame(0.1f);
    world.Destroy(owner);
    world.Frame(0.1f);  // removed at the end of this frame
    // Read after the frame that removes owner, since the tween may still advance in that one; from
    // here on the value must stand still.
    const float last = v;
    world.Frame(0.1f);
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(v, last);
}

TEST_F(TweenTest, KillTweensOfTarget) {
    tw::Tween a = tw::LocalMoveX(tr, 5.0f, 1.0f);
    tw::Tween b = tw::Scale(tr, 5.0f, 1.0f).SetEase(tw::Ease::Linear);
    GameObject& other = world.CreateGameObject("other");
    tw::Tween c = tw::Scale(other.transform(), 5.0f, 1.0f);
    // The tweens were made on the Transform but are found through its GameObject. Passing true
    // moves them to their end values first, and the tween on the other object is left running.
    EXPECT_EQ(tw::KillTweensOf(go, true), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    EXPECT_EQ(tr.localPosition().x, 5.0f);
    EXPECT_EQ(tr.localScale(), Vector3(5.0f));
}

// The damage punch: scale at once, punch, scale back, restarted on every hit.
TEST_F(TweenTest, SequenceRunsItsTweensInTurnAndKillLeavesThingsWhereTheyStand) {
    // Stands for a scale left over from an interrupted punch. The zero-length first element has to
    // bring it back to 1, or the punch would swing around 1.3.
    tr.SetLocalScale(Vector3(1.3f));
    auto hit = [&] {
        tw::Sequence s = tw::CreateSequence();
        s.Append(tw::Scale(tr, 1.0f, 0.0f))
            .Append(tw::PunchScale(tr, Vector3(0.15f), 0.1f, 4, 0.0f))
            .Append(tw::Scale(tr, 1.0f, 0.05f));
        return s;
    };
    tw::Sequence s = hit();
    // 0 + 0.1 + 0.05 s.
    EXPECT_FLOAT_EQ(s.Duration(), 0.15f);
    world.Frame(0.0f);
    EXPECT_EQ(tr.localScale(), Vector3(1.0f));  // the zero-length scale ran at once
    world.Frame(0.005f);
    const float mid = tr.localScale().x;
    EXPECT_GT(mid, 1.0f);
    // Without completion the scale stays between values, so it is the next hit, with its leading
    // scale to 1, that cleans it up.
    s.Kill();
    world.Frame(0.01f);
    EXPECT_EQ(tr.localScale().x, mid);  // stopped where it stood
    s = hit();
    Frames(20, 0.01f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tr.localScale(), Vector3(1.0f));
}

TEST_F(TweenTest, AppendJoinPrependInsertPlaceOnTheTimeLine) {
    GameObject& b = world.CreateGameObject("b");
    std::vector<std::string> log;
    // Places are worked out as the calls come. The first move, the joined one and the "end"
    // callback are laid out from 0, then the one-second Prepend shifts all of them by 1 s. The
    // inserts come after that shift, so their 0.5 and 4.0 are final times. PrependCallback has no
    // length and shifts nothing. The last element ends at 5.
    tw::Sequence s = tw::CreateSequence();
    s.Append(tw::LocalMoveX(tr, 1.0f, 1.0f).SetEase(tw::Ease::Linear))  // [1, 2] after the prepend
        .Join(tw::LocalMoveY(tr, 1.0f, 2.0f).SetEase(tw::Ease::Linear))  // [1, 3]
        .AppendCallback([&] { log.push_back("end"); })                    // 3
        .Prepend(tw::LocalMoveZ(b.transform(), 1.0f, 1.0f).SetEase(tw::Ease::Linear))  // [0, 1]
        .InsertCallback(0.5f, [&] { log.push_back("half"); })
        .Insert(4.0f, tw::Scale(b.transform(), 3.0f, 1.0f).SetEase(tw::Ease::Linear))  // [4, 5]
        .PrependCallback([&] { log.push_back("start"); });
    EXPECT_FLOAT_EQ(s.Duration(), 5.0f);
    world.Frame(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "half"}));
    EXPECT_FLOAT_EQ(b.transform().localPosition().z, 0.5f);
    EXPECT_EQ(tr.localPosition().x, 0.0f);  // not reached yet
    // Both moves are 0.5 s in: x has done half of its 1 s, y a quarter of its 2 s.
    world.Frame(1.0f);  // 1.5
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(tr.localPosition().y, 0.25f);
    world.Frame(1.5f);  // 3.0: the callback at the end of the joined tween is due
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(tr.localPosition(), Vector3(1.0f, 1.0f, 0.0f));
    // Half of the scale from 1 to 3 gives 2. The log still has three entries, so no callback has
    // run twice.
    world.Frame(1.5f);  // 4.5
    EXPECT_FLOAT_EQ(b.transform().localScale().x, 2.0f);
    EXPECT_EQ(log.size(), 3u);
}

// The swinging hand: three legs for ever, on unscaled time.
TEST_F(TweenTest, EndlessSequenceRestartsFromItsFirstElementOnUnscaledTime) {
    world.time().timeScale = 0.0f;
    tw::Sequence s = tw::CreateSequence();
    // Each leg starts where the one before it ended: 0 to 80, 80 to -80, -80 to 0. One pass takes
    // 2 s.
    s.Append(tw::LocalMoveX(tr, 80.0f, 0.5f).SetEase(tw::Ease::Linear))
        .Append(tw::LocalMoveX(tr, -80.0f, 1.0f).SetEase(tw::Ease::Linear))
        .Append(tw::LocalMoveX(tr, 0.0f, 0.5f).SetEase(tw::Ease::Linear))
        .SetLoops(-1)
        .SetUnscaledTime();
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 40.0f);
    // Half way through the second leg: 80 - 160 * 0.5 = 0.
    world.Frame(0.75f);  // 1.0
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.0f);
    world.Frame(1.25f);  // 2.25: second swing, first leg half way
    EXPECT_FLOAT_EQ(tr.localPosition().x, 40.0f);
    EXPECT_EQ(s.CompletedLoops(), 1);
    // 400 frames make ten whole passes, so the phase must match the 2.25 s mark. The tolerance
    // covers the rounding of many small steps: at 160 units per second, 0.05 units is about 0.3
    // ms.
    Frames(400, 0.05f);  // 20 s later: 22.25 s, the same phase
    EXPECT_NEAR(tr.localPosition().x, 40.0f, 0.05f);
    EXPECT_TRUE(s.IsActive());
}

// The tutorial loop: callbacks, intervals and a slide, repeating every 5 s.
TEST_F(TweenTest, LoopingSequenceRunsItsCallbacksEveryPass) {
    tr.SetLocalPosition({10.0f, 0.0f, 0.0f});
    int resets = 0, shows = 0;
    tw::Sequence s = tw::CreateSequence();
    // One pass is laid out as reset at 0, wait until 1, slide until 3, show at 3, wait until 5.
    s.AppendCallback([&] { ++resets; })
        .AppendInterval(1.0f)
        .Append(tw::LocalMoveX(tr, 130.0f, 2.0f))
        .AppendCallback([&] { ++shows; })
        .AppendInterval(2.0f)
        .SetLoops(-1);
    EXPECT_FLOAT_EQ(s.Duration(), 5.0f);
    // A frame of zero length still starts the sequence, and a callback at time 0 is due at once.
    // The next frame must not run it again.
    world.Frame(0.0f);
    EXPECT_EQ(resets, 1);
    world.Frame(0.5f);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(tr.localPosition().x, 10.0f);
    world.Frame(2.5f);  // 3.0
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(tr.localPosition().x, 130.0f);
    world.Frame(2.0f);  // 5.0: the next pass starts, its first callback is due at once
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(tr.localPosition().x, 10.0f);  // the slide starts again from where it first stood
    // The second pass is 2 s in, so the slide has done 1 of its 2 s. The default OutQuad gives
    // 0.75 there: 10 + 120 * 0.75 = 100.
    world.Frame(2.0f);  // 7.0: half way through the second slide
    EXPECT_NEAR(tr.localPosition().x, 10.0f + 120.0f * 0.75f, 1e-3f);
    const float there = tr.localPosition().x;
    s.Kill();
    // Would reach 8.0 s, when the second show is due, so a count that stays at 1 means the kill
    // also stopped the callbacks.
    world.Frame(1.0f);
    EXPECT_EQ(tr.localPosition().x, there);
    EXPECT_EQ(shows, 1);
}

TEST_F(TweenTest, KillWithCompleteFinishesThePass) {
    int ahead = 0, completed = 0;
    tw::Sequence s = tw::CreateSequence();
    s.Append(tw::LocalMoveX(tr, 2.0f, 1.0f))
        .AppendCallback([&] { ++ahead; })
        .Append(tw::Scale(tr, 4.0f, 1.0f))
        .SetLoops(-1)
        .OnComplete([&] { ++completed; });
    world.Frame(0.5f);
    // Only 0.5 s of the 2 s pass has been played. Killing with completion plays the rest of the
    // current pass, including its callback, and then stops although the loops are endless;
    // OnComplete runs once.
    s.Kill(true);
    EXPECT_EQ(tr.localPosition().x, 2.0f);
    EXPECT_EQ(tr.localScale(), Vector3(4.0f));
    EXPECT_EQ(ahead, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, CallbacksCanKillAndStartTweens) {
    float v = 0.0f;
    int after = 0;
    tw::Sequence s = tw::CreateSequence();
    // Declared outside the callback, which fills it in, so that the handle outlives the call.
    tw::Tween started;
    s.AppendCallback([&] {
         started = tw::To([&](float x) { v = x; }, 0.0f, 1.0f, 1.0f).SetEase(tw::Ease::Linear);
     })
        .AppendCallback([&] { s.Kill(); })
        .AppendCallback([&] { ++after; });
    // All three callbacks are due at time 0 in the same step. The second one kills the sequence
    // from inside its own update, and the third must then be skipped.
    world.Frame(0.5f);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(v, 0.0f);  // created during the phase: starts next frame
    world.Frame(0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, SequenceRefusesChangesOnceStartedAndTweensAlreadyPlaying) {
    // Collects the log lines so that the refusals can be counted at the end.
    LogCapture log;
    tw::Tween playing = tw::LocalMoveX(tr, 1.0f, 1.0f);
    world.Frame(0.1f);
    tw::Sequence s = tw::CreateSequence();
    // The tween has already advanced a frame, so it is refused: it keeps running on its own and
    // the sequence stays empty.
    s.Append(playing);
    EXPECT_TRUE(playing.IsActive());
    EXPECT_EQ(s.Duration(), 0.0f);
    tw::Tween fresh = tw::Scale(tr, 2.0f, 1.0f);
    s.Append(fresh);
    tw::Sequence other = tw::CreateSequence();
    other.Append(fresh);  // already placed in s
    EXPECT_EQ(other.Duration(), 0.0f);
    // Starts s, after which its time line is fixed and the interval below is refused.
    world.Frame(0.1f);
    s.AppendInterval(3.0f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    // One line for each refusal: the playing tween, the tween already placed in s, and the
    // interval added after the start.
    EXPECT_EQ(log.Lines().size(), 3u);
    // Once placed, a tween is driven by its sequence alone. If this kill took effect, the scale
    // would not reach 2 in the frame below.
    fresh.Kill();  // controls on a placed tween do nothing
    EXPECT_TRUE(s.IsActive());
    world.Frame(1.0f);
    EXPECT_EQ(tr.localScale(), Vector3(2.0f));
}

TEST_F(TweenTest, EmptyEndlessSequencePlaysOncePerFrame) {
    int calls = 0;
    tw::Sequence s = tw::CreateSequence();
    // A pass of zero length never uses up any time, so looping until the frame's step is spent
    // would not end. One pass per frame is the limit, which gives 3 calls in 3 frames.
    s.AppendCallback([&] { ++calls; }).SetLoops(-1);
    Frames(3, 0.1f);
    EXPECT_EQ(calls, 3);
    // A default-made handle refers to no sequence, yet the calls can still be chained on it.
    tw::Sequence none;
    none.Append(tw::Scale(tr, 2.0f, 1.0f)).SetLoops(2).Kill();  // a none handle does nothing
    EXPECT_FALSE(none.IsActive());
}
