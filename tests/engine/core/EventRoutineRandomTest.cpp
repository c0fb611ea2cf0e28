/*
 * Exercises the small core services that game code leans on: events, random numbers, routines and
 * timers, handles, resources and the log. Most tests record what happened in a local vector or
 * counter and compare it with the expected order or number. Routines and timers advance only
 * through World::Frame, so their tests step a local world by fixed frames. The global generator,
 * the resource registry and the log echo are shared by the process, so tests that use them seed or
 * restore them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Records who was called and with what in one number: listener 2 called with 5 gives 205.
struct Listener {
    std::vector<int>* seen;
    int id;
    void On(int v) { seen->push_back(id * 100 + v); }
};

}  // namespace

TEST(Event, SubscriptionOrderAndLastMatchRemoval) {
    Event<int> ev;
    std::vector<int> seen;
    Listener a{&seen, 1}, b{&seen, 2};
    EXPECT_FALSE(ev.HasSubscribers());
    ev.Add<&Listener::On>(&a);
    ev.Add<&Listener::On>(&b);
    ev.Add<&Listener::On>(&a);
    ev.Invoke(5);
    EXPECT_EQ(seen, (std::vector<int>{105, 205, 105}));
    seen.clear();
    ev.Remove<&Listener::On>(&a);  // the last of a's two subscriptions
    ev.Invoke(1);
    // Removing the earlier of the two would have left 201 before 101.
    EXPECT_EQ(seen, (std::vector<int>{101, 201}));
    ev.Remove<&Listener::On>(&b);
    ev.Remove<&Listener::On>(&b);  // nothing left to remove: no effect
    ev.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{101, 201, 102}));
}

TEST(Event, DispatchRunsOverSnapshot) {
    Event<> ev;
    std::vector<std::string> seen;
    // Only the addresses of these serve as keys; their values are not used.
    int key1 = 0, key2 = 0, key3 = 0;
    ev.Add(&key1, [&] {
        seen.push_back("1");
        ev.Add(&key3, [&] { seen.push_back("3"); });  // joins later invocations only
        ev.Remove(&key2);                             // still runs in this one
    });
    ev.Add(&key2, [&] { seen.push_back("2"); });
    ev.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
    seen.clear();
    // The first handler would add the third again on another call, so it goes first. What remains
    // is the one subscription made during the earlier dispatch.
    ev.Remove(&key1);
    ev.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"3"}));
}

TEST(Random, SameSeedSameSequenceAndRanges) {
    Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(0, 10);
        EXPECT_EQ(x, b.Range(0, 10));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        const float f = a.Range(-1.0f, 1.0f);
        EXPECT_EQ(f, b.Range(-1.0f, 1.0f));
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        differs |= c.Range(0, 1000000) != a.Range(0, 1000000);
        // Generator b makes the same draw that a just made for the comparison with c. Without it
        // the two would be out of step in the next round.
        b.Range(0, 1000000);
    }
    EXPECT_TRUE(differs);
    // An empty or reversed range returns its first bound.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(7, 3), 7);
    // The sequence is part of the level contract: pin its first values.
    Rng pinned(0);
    EXPECT_EQ(pinned.NextUInt(), 1900725526u);
}

TEST(Random, GlobalGeneratorCountsDraws) {
    Random::InitState(7);
    const auto before = Random::DrawCount();
    Random::Range(0, 3);
    Random::value();
    Random::Range(0.0f, 1.0f);
    Random::insideUnitSphere();
    // Four calls make six draws, so a call may use more than one. Changing that number would shift
    // the values that later callers get from the same seed.
    EXPECT_EQ(Random::DrawCount() - before, 6u);
}

namespace {

// The vector belongs to the test and must outlive the component. Ticks writes the time three times
// and then -1, which marks that it ran to its end; Frames has no end of its own and stops only
// with its owner.
struct Counter : Component {
    std::vector<float>* marks;
    explicit Counter(std::vector<float>* m) : marks(m) {}
    Routine Ticks() {
        for (int i = 0; i < 3; ++i) {
            marks->push_back(Time::time());
            co_await WaitForSeconds{0.25f};
        }
        marks->push_back(-1.0f);
    }
    Routine Frames(int* n) {
        for (;;) {
            ++*n;
            co_await WaitForNextFrame{};
        }
    }
};

}  // namespace

TEST(Routine, WaitsInGameTimeAndEndsWithItsObject) {
    World world;
    std::vector<float> marks;
    GameObject& go = world.CreateGameObject("r");
    Counter& c = go.AddComponent<Counter>(&marks);
    const RoutineId id = c.StartRoutine(c.Ticks());
    EXPECT_EQ(marks.size(), 1u);  // ran to the first wait at once
    // A wait ends on the first frame at or after its time, so the three 0.25 s waits end at about
    // 0.3, 0.6 and 0.9 s, inside these ten frames.
    for (int i = 0; i < 10; ++i) world.Frame(0.1f);
    EXPECT_EQ(marks.size(), 4u);
    EXPECT_FALSE(c.IsRoutineRunning(id));

    int frames = 0;
    c.StartRoutine(c.Frames(&frames));
    world.Frame(0.1f);
    world.Frame(0.1f);
    // One count from the start itself and one from each of the two frames.
    EXPECT_EQ(frames, 3);
    go.SetActive(false);  // deactivation ends routines
    go.SetActive(true);
    world.Frame(0.1f);
    // Reactivation does not bring the ended routine back.
    EXPECT_EQ(frames, 3);

    c.StartRoutine(c.Frames(&frames));
    world.Destroy(go);
    world.Frame(0.1f);  // removed at the end of this frame, after its last pass
    world.Frame(0.1f);
    // From 3, the start adds one and the frame that removes the object adds another. The frame
    // after that adds nothing.
    EXPECT_EQ(frames, 5);
}

TEST(Routine, RepeatingTimer) {
    World world;
    GameObject& go = world.CreateGameObject("t");
    std::vector<float> marks;
    Counter& c = go.AddComponent<Counter>(&marks);
    int fired = 0;
    // The first argument after the function is the delay and the second the interval, so within 10
    // s it is due at 5 s and at 10 s.
    c.InvokeRepeating([&] { ++fired; }, 5.0f, 5.0f);
    for (int i = 0; i < 100; ++i) world.Frame(0.1f);  // 10 s
    EXPECT_EQ(fired, 2);
    c.CancelInvoke();
    for (int i = 0; i < 100; ++i) world.Frame(0.1f);
    EXPECT_EQ(fired, 2);
}

TEST(Handles, ReadAsNoneOnceRemoved) {
    World world;
    GameObject& go = world.CreateGameObject("h");
    std::vector<float> marks;
    Handle<Component> comp(&go.AddComponent<Counter>(&marks));
    Handle<GameObject> obj(go);
    // The copy is made while the object exists and must still notice the removal.
    Handle<GameObject> copy = obj;
    world.DestroyImmediate(go);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(comp);
    EXPECT_TRUE(obj == nullptr);
}

TEST(Resources, FolderOrderIsByName) {
    Resources::RegisterTemplate("Fx/b", [](GameObject&) {});
    Resources::RegisterTemplate("Fx/a", [](GameObject&) {});
    Resources::RegisterTemplate("Fx/sub/c", [](GameObject&) {});
    Resources::RegisterText("Fx/text", "hello");
    auto all = Resources::LoadAll<Template>("Fx");
    // Only templates directly in the folder count: the one in the subfolder and the text are left
    // out. They come back sorted although b was registered first.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name(), "a");
    EXPECT_EQ(all[1]->name(), "b");
    EXPECT_EQ(Resources::LoadText("Fx/text")->text, "hello");
    // The path exists but holds another kind of resource, which reads as null.
    EXPECT_EQ(Resources::LoadTemplate("Fx/text"), nullptr);
    Resources::Clear();
}

TEST(Resources, PrototypeReadsFieldsWithoutHooks) {
    struct Field : Component {
        int count = 0;
        bool awoke = false;
        void Awake() override { awoke = true; }
    };
    Template tpl("P", [](GameObject& root) { root.AddComponent<Field>().count = 7; });
    // The build function has run on the prototype, so the count is 7, but Awake has not.
    const Field* f = tpl.PrototypeComponent<Field>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->count, 7);
    EXPECT_FALSE(f->awoke);
}

TEST(Log, CaptureSeesLines) {
    LogCapture capture;
    // Turning the echo off does not keep lines from the capture. The setting is global, so it is
    // turned on again straight after.
    Log::SetEcho(false);
    Log::Error("'X' effect is not found");
    Log::SetEcho(true);
    EXPECT_TRUE(capture.Contains("'X' effect is not found"));
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
}
