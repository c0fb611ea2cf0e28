// Contact callbacks: which step they arrive in, their kind, order and end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

std::vector<std::string>* gLog = nullptr;

// Notes "<step>:<object>.<hook>(<other>)" for every contact hook.
struct Recorder : Component {
    void Note(const char* hook, Collider& other) {
        if (!gLog) return;
        const long long step = std::llround(world().time().fixedTime / world().time().fixedDeltaTime);
        gLog->push_back(std::to_string(step) + ":" + gameObject().name() + "." + hook + "(" +
                        other.gameObject().name() + ")");
    }
    void OnTriggerEnter(Collider& o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(Collider& o) override { Note("TriggerStay", o); }
    void OnTriggerExit(Collider& o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(Collider& o) override { Note("CollisionEnter", o); }
    void OnCollisionStay(Collider& o) override { Note("CollisionStay", o); }
    void OnCollisionExit(Collider& o) override { Note("CollisionExit", o); }
};

// Requests the same move every physics step, as game bodies do.
struct Mover : Component {
    Vector3 perStep{0.0f};
    void FixedUpdate() override {
        Rigidbody* rb = GetComponent<Rigidbody>();
        rb->MovePosition(rb->position() + perStep);
    }
};

class Contacts : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override {
        gLog = nullptr;
        Physics::ResetLayerCollisions();
    }
    GameObject& Box(const char* name, const Vector3& at, bool trigger = false, const Vector3& size = Vector3(1.0f)) {
        GameObject& go = world.CreateGameObject(name);
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        go.AddComponent<Recorder>();
        return go;
    }
    GameObject& Ball(const char* name, const Vector3& at, bool trigger = false) {
        GameObject& go = world.CreateGameObject(name);
        go.transform().SetPosition(at);
        go.AddComponent<SphereCollider>().SetIsTrigger(trigger);
        go.AddComponent<Rigidbody>();
        go.AddComponent<Recorder>();
        return go;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.02f);
    }
    std::vector<std::string> log;
    World world;
};

}  // namespace

TEST_F(Contacts, MovedBodyEntersStaysAndExitsInTheStepsItTouches) {
    Box("zone", {0, 0, 3}, /*trigger=*/true);
    GameObject& ball = Ball("ball", {0, 0, 0});
    ball.AddComponent<Mover>().perStep = {0, 0, 1};
    // Step 1: z=1 (gap). Step 2: z=2 touches the zone (0.5 + 0.5 = 1 from 3).
    // Steps 3, 4: z=3, 4 inside. Step 5: z=5, apart.
    Steps(2);
    EXPECT_EQ(ball.transform().position().z, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"2:zone.TriggerEnter(ball)", "2:ball.TriggerEnter(zone)"}));
    log.clear();
    Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"3:zone.TriggerStay(ball)", "3:ball.TriggerStay(zone)",
                                             "4:zone.TriggerStay(ball)", "4:ball.TriggerStay(zone)",
                                             "5:zone.TriggerExit(ball)", "5:ball.TriggerExit(zone)"}));
}

TEST_F(Contacts, MovePositionWaitsForTheNextPhysicsStep) {
    GameObject& ball = Ball("ball", {0, 0, 0});
    ball.GetComponent<Rigidbody>()->MovePosition({0, 0, 5});
    EXPECT_EQ(ball.transform().position(), Vector3(0, 0, 0));
    world.Frame(0.01f);  // no step yet
    EXPECT_EQ(ball.transform().position(), Vector3(0, 0, 0));
    world.Frame(0.01f);
    EXPECT_EQ(ball.transform().position(), Vector3(0, 0, 5));
    // Without a request the body moves by its velocity.
    ball.GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    Steps(5);
    EXPECT_NEAR(ball.transform().position().x, 0.1f, 1e-5f);
}

TEST_F(Contacts, KindFollowsTheTriggerFlagsAndNeedsABody) {
    struct Case {
        bool ballTrigger, boxTrigger, ballHasBody;
        const char* expected;  // first line heard by the box, or "" for none
    };
    const Case cases[] = {
        {false, false, true, "1:box.CollisionEnter(ball)"},
        {true, false, true, "1:box.TriggerEnter(ball)"},
        {false, true, true, "1:box.TriggerEnter(ball)"},
        {true, true, true, "1:box.TriggerEnter(ball)"},
        {false, false, false, ""},  // two static colliders never touch
    };
    for (const Case& c : cases) {
        World w;
        log.clear();
        GameObject& box = w.CreateGameObject("box");
        box.AddComponent<BoxCollider>().SetIsTrigger(c.boxTrigger);
        box.AddComponent<Recorder>();
        GameObject& ball = w.CreateGameObject("ball");
        ball.transform().SetPosition({0.8f, 0, 0});
        ball.AddComponent<SphereCollider>().SetIsTrigger(c.ballTrigger);
        if (c.ballHasBody) ball.AddComponent<Rigidbody>();
        w.Frame(0.02f);
        SCOPED_TRACE(c.expected);
        if (*c.expected == '\0') {
            EXPECT_TRUE(log.empty());
        } else {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0], c.expected);
        }
    }
}

TEST_F(Contacts, TurningIntoATriggerWhileTouchingSwitchesTheKind) {
    Box("box", {0, 0, 0});
    GameObject& ball = Ball("ball", {0.8f, 0, 0});
    Steps(1);
    log.clear();
    ball.GetComponent<SphereCollider>()->SetIsTrigger(true);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"2:box.CollisionExit(ball)", "2:ball.CollisionExit(box)",
                                             "2:box.TriggerEnter(ball)", "2:ball.TriggerEnter(box)"}));
}

TEST_F(Contacts, DeliveryFollowsColliderCreationOrder) {
    // Created: wall, ball, zone. Pairs: (wall, ball), (ball, zone). Exits come
    // before enters before stays.
    Box("wall", {1, 0, 0});
    GameObject& ball = Ball("ball", {0, 0, 0});
    Box("zone", {-1, 0, 0}, true);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"1:wall.CollisionEnter(ball)", "1:ball.CollisionEnter(wall)",
                                             "1:ball.TriggerEnter(zone)", "1:zone.TriggerEnter(ball)"}));
    log.clear();
    ball.AddComponent<Mover>().perStep = {0.05f, 0, 0};  // leaves the zone, stays on the wall
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"2:ball.TriggerExit(zone)", "2:zone.TriggerExit(ball)",
                                             "2:wall.CollisionStay(ball)", "2:ball.CollisionStay(wall)"}));
}

TEST_F(Contacts, ContactsReachTheBodysObjectFromAChildCollider) {
    GameObject& root = world.CreateGameObject("root");
    root.AddComponent<Rigidbody>();
    root.AddComponent<Recorder>();
    GameObject& child = root.CreateChild("child");
    child.AddComponent<SphereCollider>().SetIsTrigger(true);
    child.AddComponent<Recorder>();
    // Colliders of one body never touch each other.
    root.AddComponent<SphereCollider>();
    Box("box", {0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"1:child.TriggerEnter(box)", "1:root.TriggerEnter(box)",
                                             "1:box.TriggerEnter(child)", "1:root.CollisionEnter(box)",
                                             "1:box.CollisionEnter(root)"}));
}

TEST_F(Contacts, RemovedOrSwitchedOffColliderSendsExitToTheOtherSide) {
    GameObject& zone = Box("zone", {0, 0, 0}, true);
    GameObject& a = Ball("a", {0, 0, 0});
    GameObject& b = Ball("b", {0, 0, 0.2f});
    GameObject& c = Ball("c", {0, 0, -0.2f});
    // a, b and c are bodies on top of each other: they collide with each other too.
    Physics::IgnoreCollision(*a.GetComponent<Collider>(), *b.GetComponent<Collider>());
    Physics::IgnoreCollision(*a.GetComponent<Collider>(), *c.GetComponent<Collider>());
    Physics::IgnoreCollision(*b.GetComponent<Collider>(), *c.GetComponent<Collider>());
    Steps(1);
    log.clear();

    a.SetActive(false);  // at once, outside any step
    EXPECT_EQ(log, (std::vector<std::string>{"1:zone.TriggerExit(a)"}));
    log.clear();
    b.GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"1:zone.TriggerExit(b)"}));
    log.clear();
    world.Destroy(c);  // still touching until the end of the frame
    world.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"2:zone.TriggerStay(c)", "2:c.TriggerStay(zone)", "2:zone.TriggerExit(c)"}));
    log.clear();
    Steps(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().ContactCount(), 0u);
    (void)zone;
}

TEST_F(Contacts, CallbackThatSwitchesOffItsPartnerStopsLaterDeliveries) {
    struct Killer : Component {
        void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
    };
    GameObject& zone = Box("zone", {0, 0, 0}, true);
    zone.AddComponent<Killer>();
    Ball("a", {0, 0, 0});
    Ball("b", {0.1f, 0, 0});
    Steps(1);
    // The zone's recorder runs before its killer; the balls are gone before they hear.
    EXPECT_EQ(log, (std::vector<std::string>{"1:zone.TriggerEnter(a)", "1:zone.TriggerExit(a)",
                                             "1:zone.TriggerEnter(b)", "1:zone.TriggerExit(b)"}));
}

TEST_F(Contacts, IgnoredPairsAndLayersNeverTouch) {
    GameObject& box = Box("box", {0, 0, 0});
    GameObject& ball = Ball("ball", {0.8f, 0, 0});
    Collider& bc = *box.GetComponent<Collider>();
    Collider& pc = *ball.GetComponent<Collider>();
    Physics::IgnoreCollision(pc, bc);
    EXPECT_TRUE(Physics::GetIgnoreCollision(bc, pc));
    Steps(2);
    EXPECT_TRUE(log.empty());

    Physics::IgnoreCollision(bc, pc, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(pc, bc));
    Steps(1);
    EXPECT_EQ(log.size(), 2u);
    log.clear();
    // Ignoring a touching pair ends its contact.
    Physics::IgnoreCollision(bc, pc);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"4:box.CollisionExit(ball)", "4:ball.CollisionExit(box)"}));
    log.clear();
    Physics::IgnoreCollision(bc, pc, false);

    ball.SetLayer(9);
    Physics::IgnoreLayerCollision(0, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    Steps(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(Contacts, IgnoreSurvivesDisablingAndEndsWithTheCollider) {
    GameObject& box = Box("box", {0, 0, 0});
    GameObject& ball = Ball("ball", {0.8f, 0, 0});
    Collider& bc = *box.GetComponent<Collider>();
    Physics::IgnoreCollision(bc, *ball.GetComponent<Collider>());
    ball.SetActive(false);
    ball.SetActive(true);
    EXPECT_TRUE(Physics::GetIgnoreCollision(bc, *ball.GetComponent<Collider>()));
    world.Destroy(ball);
    world.Frame(0.02f);
    // The box forgets the removed partner (no dangling entry left behind).
    GameObject& other = Ball("other", {5, 0, 0});
    EXPECT_FALSE(Physics::GetIgnoreCollision(bc, *other.GetComponent<Collider>()));
}

TEST_F(Contacts, CallbackThatDestroysAnObjectAtOnceIsSafe) {
    struct Eraser : Component {
        void OnTriggerEnter(Collider& other) override { world().DestroyImmediate(other.gameObject()); }
    };
    GameObject& zone = Box("zone", {0, 0, 0}, true);
    zone.AddComponent<Eraser>();
    Ball("a", {0, 0, 0});
    Ball("b", {0.3f, 0, 0});  // a and b also touch each other
    Steps(2);
    // The removal says exit to the zone; nothing reaches the removed side, and
    // the pending a-b and b-zone deliveries about a are dropped.
    EXPECT_EQ(log, (std::vector<std::string>{"1:zone.TriggerEnter(a)", "1:zone.TriggerExit(a)",
                                             "1:zone.TriggerEnter(b)", "1:zone.TriggerExit(b)"}));
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().ContactCount(), 0u);
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().ColliderCount(), 1u);
}

TEST_F(Contacts, ASideThatNeverHeardTheEnterHearsNoExit) {
    // A pooled shot switches itself off as it hits: the zone, which comes
    // later in the pair, was never told of the touch, so no exit reaches it.
    struct PoolOnHit : Component {
        void OnTriggerEnter(Collider&) override { gameObject().SetActive(false); }
    };
    GameObject& shot = Ball("shot", {0, 0, 0});
    shot.AddComponent<PoolOnHit>();
    Box("zone", {0, 0, 0}, true);
    Steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"1:shot.TriggerEnter(zone)"}));
    EXPECT_EQ(world.GetSystem<PhysicsWorld>().ContactCount(), 0u);
}

TEST_F(Contacts, AColliderMovedOffItsBodyMayRemoveThatBodyAtOnce) {
    // Moved away, the part keeps its body until it is enabled again, so the
    // body's object is no longer an ancestor that lives as long as the part.
    struct Breaker : Component {
        Handle<GameObject> body;
        void OnTriggerEnter(Collider&) override {
            if (GameObject* b = body.Get()) world().DestroyImmediate(*b);
        }
    };
    GameObject& body = world.CreateGameObject("body");
    body.AddComponent<Rigidbody>();
    body.AddComponent<Recorder>();
    GameObject& part = body.CreateChild("part");
    part.AddComponent<SphereCollider>();
    part.AddComponent<Breaker>().body = &body;
    part.AddComponent<Recorder>();
    part.transform().SetParent(nullptr);
    Box("zone", {0, 0, 0}, true);
    Steps(1);
    EXPECT_EQ(world.Find("body"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"1:part.TriggerEnter(zone)", "1:zone.TriggerEnter(part)"}));
}
