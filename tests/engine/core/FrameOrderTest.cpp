// The ordering rules of the frame that the game's logic rests on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Tracers find the running test's trace through this pointer. It is null outside a test body, and
// Note then drops the entry.
std::vector<std::string>* gTrace = nullptr;

// Writes "id.Hook" for each hook it receives, so one trace shows the order across several
// components and objects.
struct Tracer : Component {
    std::string id;
    explicit Tracer(std::string i) : id(std::move(i)) {}
    void Note(const char* hook) {
        if (gTrace) gTrace->push_back(id + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// TearDown clears the pointer before the members are destroyed, so a hook that runs during the
// World's own destruction writes nowhere. The trace is declared before the world and so outlives
// it.
class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    void TearDown() override { gTrace = nullptr; }
    std::vector<std::string> trace;
    World world;
};

// Keeps one live instance in a static pointer. A later copy removes its own object inside Awake
// and returns before touching the pointer, so the first stays registered.
struct Single : Component {
    static inline Single* instance = nullptr;
    void Awake() override {
        if (instance) {
            world().DestroyImmediate(gameObject());
            return;
        }
        instance = this;
    }
    void OnDestroy() override {
        // Only the registered instance may clear the pointer. Without the test, a rejected copy's
        // OnDestroy would unregister the first one.
        if (instance == this) instance = nullptr;
    }
};

}  // namespace

TEST_F(FrameOrder, StartRunsBeforeFirstPhysicsStepAndFrame) {
    GameObject& go = world.CreateGameObject("a");
    go.AddComponent<Tracer>("a");
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // Awake and OnEnable have already run inside AddComponent, as the object is active. Clearing
    // leaves just what the frame adds: 0.02 s is exactly one physics step, hence one FixedUpdate,
    // with Start ahead of it.
    trace.clear();
    world.Frame(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(FrameOrder, InstantiateRunsCreationThenEnablingInHierarchyOrder) {
    // The components are added in the order root, child, root2, which differs from the hierarchy
    // order root, root2, child. That difference lets the two traces below tell the orders apart.
    Template tpl("T", [](GameObject& root) {
        root.AddComponent<Tracer>("root");
        GameObject& child = root.CreateChild("child");
        child.AddComponent<Tracer>("child");
        root.AddComponent<Tracer>("root2");
    });
    GameObject* go = world.Instantiate(tpl, Vector3(1, 2, 3), IdentityRotation());
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, 3));
    // Hierarchy order: both components of the root come before the child's, and each is enabled
    // straight after its own Awake, before the next one wakes.
    EXPECT_EQ(trace, (std::vector<std::string>{"root.Awake", "root.OnEnable", "root2.Awake", "root2.OnEnable",
                                               "child.Awake", "child.OnEnable"}));
    trace.clear();
    // A frame of zero length runs no physics step, so no FixedUpdate appears in the trace.
    world.Frame(0.0f);
    // Start follows creation order, not hierarchy order.
    EXPECT_EQ(trace, (std::vector<std::string>{"root.Start", "child.Start", "root2.Start", "root.Update", "child.Update",
                                               "root2.Update", "root.LateUpdate", "child.LateUpdate",
                                               "root2.LateUpdate"}));
}

TEST_F(FrameOrder, EnableAndDisableFollowActivation) {
    GameObject& parent = world.CreateGameObject("p");
    GameObject& child = parent.CreateChild("c");
    Tracer& t = child.AddComponent<Tracer>("c");
    // Switching the parent off disables the child's component: OnDisable. The next two calls are
    // silent, because at first the object is inactive and then the component is off. Only when
    // both are on again does the second OnEnable come, and Awake is not repeated.
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    t.SetEnabled(false);
    parent.SetActive(true);  // component still switched off
    t.SetEnabled(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(FrameOrder, InactiveObjectWaitsForActivationToAwake) {
    GameObject& go = world.CreateGameObject("a");
    go.SetActive(false);
    // Added while the object is inactive, the component gets no hook at all, not even Awake, and
    // the full frame that follows leaves it alone.
    go.AddComponent<Tracer>("a");
    world.Frame(0.02f);
    EXPECT_TRUE(trace.empty());
    // Activation makes up for the missed Awake and OnEnable; Start then waits for the next frame.
    go.SetActive(true);
    world.Frame(0.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(FrameOrder, DestroyRemovesAtEndOfFrame) {
    GameObject& go = world.CreateGameObject("a");
    go.AddComponent<Tracer>("a");
    GameObject& child = go.CreateChild("b");
    child.AddComponent<Tracer>("b");
    Handle<GameObject> handle(go);
    Handle<GameObject> childHandle(child);
    // Gets Start out of the way, so the trace checked below holds just the frame in which the
    // objects die.
    world.Frame(0.0f);
    trace.clear();
    // Marks the object and leaves it in the world. It still gets Update and LateUpdate in the
    // coming frame; after that the whole tree is disabled, parent first, before the first
    // OnDestroy runs. The child goes with its parent though only the parent was marked.
    world.Destroy(go);
    EXPECT_TRUE(handle);  // still there until the frame ends
    EXPECT_TRUE(go.IsDestroyed());
    world.Frame(0.0f);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childHandle);
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
                                               "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
    EXPECT_TRUE(world.Objects().empty());
}

TEST_F(FrameOrder, TimedDestroyWaitsForGameTime) {
    GameObject& go = world.CreateGameObject("a");
    Handle<GameObject> h(go);
    world.Destroy(go, 0.5f);
    // Four frames make 0.4 s, short of the 0.5 s asked for.
    for (int i = 0; i < 4; ++i) world.Frame(0.1f);
    EXPECT_TRUE(h);
    // Two more frames bring the time to about 0.6 s. One would land on 0.5 s, where the rounding
    // of summed 0.1s could decide the result.
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_FALSE(h);
}

TEST_F(FrameOrder, PhysicsStepsFollowGameTimeAndCap) {
    GameObject& go = world.CreateGameObject("a");
    go.AddComponent<Tracer>("a");
    world.Frame(0.0f);
    trace.clear();
    world.Frame(0.05f);  // two steps of 0.02, 0.01 carried over
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.FixedUpdate"), 2);
    trace.clear();
    world.Frame(0.01f);  // 0.06 reached: a third step
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.FixedUpdate"), 1);
    trace.clear();
    // A third of a second holds 16 whole steps of 0.02 s (0.32 s), where the full 5 s would take
    // 250.
    world.Frame(5.0f);  // capped at a third of a second of game time
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.FixedUpdate"), 16);
    trace.clear();
    // At scale zero no game time passes and no step runs, yet the unscaled delta still reports the
    // real 0.1 s.
    Time::SetTimeScale(0.0f);
    world.Frame(0.1f);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "a.FixedUpdate"), 0);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.1f);
}

TEST_F(FrameOrder, SecondSingleInstanceDestroysItselfAtOnce) {
    // Single comes first, so its Awake removes a second copy before the Tracer behind it has
    // woken.
    Template tpl("S", [](GameObject& root) {
        root.AddComponent<Single>();
        root.AddComponent<Tracer>("s");
    });
    GameObject* first = world.Instantiate(tpl);
    GameObject* second = world.Instantiate(tpl);
    EXPECT_NE(first, nullptr);
    // The object was destroyed while being instantiated, so the caller gets null and not a
    // dangling pointer.
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(world.Objects().size(), 1u);
    // The second copy's other components never ran a hook.
    EXPECT_EQ(trace, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    // The instance pointer is static and would outlive this world; removing the first object must
    // run the OnDestroy that clears it.
    world.DestroyImmediate(*first);
    EXPECT_EQ(Single::instance, nullptr);
}

TEST_F(FrameOrder, SceneLoadKeepsPersistentObjects) {
    // Scenes are numbered in order of registration: A is 0, B is 1.
    world.RegisterScene("A", [](World& w) { w.CreateGameObject("fromA").AddComponent<Tracer>("A"); });
    world.RegisterScene("B", [](World& w) { w.CreateGameObject("fromB").AddComponent<Tracer>("B"); });
    world.LoadSceneNow(0);
    GameObject& keeper = world.CreateGameObject("keeper");
    world.DontDestroyOnLoad(keeper);
    // Only requests the load. The active index stays 0 until the frame has run, unlike
    // LoadSceneNow above, which switches at once.
    world.LoadScene(1);
    EXPECT_EQ(world.ActiveSceneIndex(), 0);
    world.Frame(0.0f);
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_NE(world.Find("fromB"), nullptr);
    EXPECT_EQ(world.Find("fromA"), nullptr);
    EXPECT_EQ(world.SceneIndexByName("B"), 1);
}

TEST_F(FrameOrder, TimeSinceLevelLoadCountsScaledGameTimeFromTheLastLoad) {
    // Records the clock in physics steps as well as in Update, since a load must reset what both
    // of them read.
    struct Clock : Component {
        std::vector<float> seen;
        void FixedUpdate() override { seen.push_back(Time::timeSinceLevelLoad()); }
        void Update() override { seen.push_back(Time::timeSinceLevelLoad()); }
    };
    Clock* clock = nullptr;
    world.RegisterScene("A", [&](World& w) { clock = &w.CreateGameObject("clock").AddComponent<Clock>(); });
    world.Frame(0.25f);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.25f);  // no load yet: since the world began
    world.LoadScene(0);
    world.Frame(0.25f);  // loads at its end
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
    Time::SetTimeScale(0.5f);
    world.Frame(0.1f);  // 0.05 s of game time: two physics steps of 0.02 s, then the frame
    // Two FixedUpdate readings and one Update. The clock object was created at the end of the
    // previous frame, so it has no earlier readings.
    ASSERT_EQ(clock->seen.size(), 3u);
    for (float t : clock->seen) EXPECT_GE(t, 0.0f);
    // The last reading is the one from Update: 0.1 s at half speed is 0.05 s.
    EXPECT_NEAR(clock->seen.back(), 0.05f, 1e-6f);
    Time::SetTimeScale(0.0f);
    world.Frame(1.0f);
    EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.05f, 1e-6f);  // paused: no game time passes
}

TEST_F(FrameOrder, QuitSendsQuitHookBeforeTeardown) {
    // Replaces the Tracer's OnDestroy to record whether the world already reports that it is
    // quitting while objects are torn down.
    struct Q : Tracer {
        using Tracer::Tracer;
        void OnApplicationQuit() override { Note("Quit"); }
        void OnDestroy() override { Note(world().IsQuitting() ? "OnDestroy(quitting)" : "OnDestroy"); }
    };
    world.CreateGameObject("q").AddComponent<Q>("q");
    trace.clear();
    // No frame follows: the quit hook and the whole teardown run inside this call.
    world.Quit();
    EXPECT_EQ(trace, (std::vector<std::string>{"q.Quit", "q.OnDisable", "q.OnDestroy(quitting)"}));
}

TEST_F(FrameOrder, ImmediateDestroyOfAMarkedObjectIsSafe) {
    GameObject& a = world.CreateGameObject("a");
    GameObject& b = world.CreateGameObject("b");
    Tracer& t = b.AddComponent<Tracer>("b");
    world.Destroy(a);
    // Marks just the component, while its object is removed as a whole below.
    world.Destroy(t);
    world.DestroyImmediate(a);  // marked for the end of the frame, gone before it
    world.DestroyImmediate(b);
    // The end of this frame meets two marks, one on an object and one on a component, whose
    // targets are already gone.
    world.Frame(0.0f);
    EXPECT_TRUE(world.Objects().empty());
}
