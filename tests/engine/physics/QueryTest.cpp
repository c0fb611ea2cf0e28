// Ray and line casts against each shape, with masks, triggers and limits.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

class Queries : public ::testing::Test {
protected:
    void TearDown() override { Physics::SetQueriesHitTriggers(true); }
    template <class C>
    C& Add(const char* name, const Vector3& at) {
        GameObject& go = world.CreateGameObject(name);
        go.transform().SetPosition(at);
        return go.AddComponent<C>();
    }
    World world;
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(Queries, RayMeetsEachShapeWithItsPoseScaleAndCentre) {
    // A box scaled along z and turned 90 degrees about y: 4 deep along world x.
    auto& box = Add<BoxCollider>("box", {10, 0, 0});
    box.transform().SetLocalScale({1, 1, 4});
    box.transform().SetEulerAngles({0, 90, 0});
    // A sphere whose centre is offset by (0, 0, 2) in a parent scaled by 2.
    GameObject& holder = world.CreateGameObject("holder");
    holder.transform().SetPosition({0, 0, 10});
    holder.transform().SetLocalScale(Vector3(2.0f));
    auto& sphere = holder.CreateChild("sphere").AddComponent<SphereCollider>();
    sphere.SetCenter({0, 0, 2});  // world centre (0, 0, 14), radius 1
    // A capsule lying along z, 4 long with radius 0.5.
    auto& capsule = Add<CapsuleCollider>("capsule", {0, 0, -10});
    capsule.SetDirection(CapsuleCollider::Z);
    capsule.SetHeight(4.0f);

    struct Case {
        Vector3 origin, direction;
        Collider* expected;
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, &box, 8.0f, {-1, 0, 0}},
        {{0, 0, 0}, {0, 0, 1}, &sphere, 13.0f, {0, 0, -1}},
        {{0, 5, 14}, {0, -1, 0}, &sphere, 4.0f, {0, 1, 0}},
        {{0, 0, 0}, {0, 0, -1}, &capsule, 8.0f, {0, 0, 1}},        // cap end at z = -8
        {{0, 3, -11}, {0, -1, 0}, &capsule, 2.5f, {0, 1, 0}},      // side
        {{0, 3, -11.75f}, {0, -1, 0}, &capsule, 3.0f - 0.4330127f, {0, 0.8660254f, -0.5f}},  // end cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected->gameObject().name());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        ExpectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance, 2e-3f);
        ExpectNear(hit.normal, c.normal, 2e-2f);
    }
    RaycastHit miss;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, miss));
}

TEST_F(Queries, MaxDistanceMaskTriggersAndInsideOrigin) {
    auto& near = Add<BoxCollider>("near", {0, 0, 5});
    auto& far = Add<SphereCollider>("far", {0, 0, 10});
    near.SetIsTrigger(true);
    far.gameObject().SetLayer(LayerMask::NameToLayer("Ground"));
    const Vector3 o{0, 0, 0}, fwd{0, 0, 1};
    RaycastHit hit;

    ASSERT_TRUE(Physics::Raycast(o, fwd, hit));
    EXPECT_EQ(hit.collider, &near);  // triggers count by default
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, Physics::kInfinity, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, &far);
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit));
    EXPECT_EQ(hit.collider, &far);
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, &near);
    Physics::SetQueriesHitTriggers(true);

    // Layer masks.
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit, 100.0f, LayerMask::GetMask({"Ground"})));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_FALSE(Physics::Raycast(o, fwd, 100.0f, LayerMask::GetMask({"UI"})));
    near.gameObject().SetLayer(2);  // "Ignore Raycast" is left out by default
    ASSERT_TRUE(Physics::Raycast(o, fwd, hit));
    EXPECT_EQ(hit.collider, &far);
    near.gameObject().SetLayer(0);

    // Distance limit: the box face is at 4.5, the sphere at 9.5.
    EXPECT_FALSE(Physics::Raycast(o, fwd, 4.4f));
    EXPECT_TRUE(Physics::Raycast(o, fwd, 4.6f));
    EXPECT_FALSE(Physics::Raycast(o, fwd, 0.0f));
    EXPECT_FALSE(Physics::Raycast(o, Vector3(0.0f), 10.0f));  // no direction

    // A ray from inside a collider does not hit it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, fwd, hit));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_NEAR(hit.distance, 4.5f, 2e-3f);
}

TEST_F(Queries, LinecastAndAllHitsInDistanceOrder) {
    auto& a = Add<BoxCollider>("a", {0, 0, 6});
    auto& b = Add<SphereCollider>("b", {0, 0, 3});
    auto& c = Add<CapsuleCollider>("c", {0, 0, 9});
    auto& t = Add<BoxCollider>("t", {0, 0, 1.5f});
    t.SetIsTrigger(true);

    const auto all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 20.0f);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].collider, &t);
    EXPECT_EQ(all[1].collider, &b);
    EXPECT_EQ(all[2].collider, &a);
    EXPECT_EQ(all[3].collider, &c);
    EXPECT_NEAR(all[3].distance, 8.5f, 2e-3f);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 20.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore)
                  .size(),
              3u);

    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast({0, 0, 3.6f}, {0, 0, 5.4f}, hit));  // between b and a
    ASSERT_TRUE(Physics::Linecast({0, 0, 3.6f}, {0, 0, 5.6f}, hit));
    EXPECT_EQ(hit.collider, &a);
    ASSERT_TRUE(Physics::Linecast({0, 0, 20}, {0, 0, 0}, hit, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, &c);
    EXPECT_NEAR(hit.distance, 10.5f, 2e-3f);
}

TEST_F(Queries, CollidersFollowTheirObjectsAtOnce) {
    auto& box = Add<BoxCollider>("box", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box.transform().SetPosition({0, 0, 8});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 2e-3f);
    box.SetSize({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 2e-3f);
    box.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box.gameObject().SetActive(true);
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

// A bullet-like body that tests its path each step and stops where it meets
// a solid collider, so that a wall thinner than one step is not skipped.
namespace {
struct FastShot : Component {
    float speed = 100.0f;  // 2 units per step
    int hits = 0;
    Vector3 hitAt{0.0f};
    std::string hitName;
    void FixedUpdate() override {
        Rigidbody* rb = GetComponent<Rigidbody>();
        const Vector3 from = rb->position();
        const Vector3 to = from + Vector3(0, 0, speed * world().time().deltaTime);
        rb->MovePosition(to);
        RaycastHit hit;
        if (Physics::Linecast(from, to, hit) && !hit.collider->isTrigger() &&
            !Physics::GetIgnoreCollision(*GetComponent<Collider>(), *hit.collider))
            rb->MovePosition(hit.point);
    }
    void OnCollisionEnter(Collider& other) override {
        if (hits++ == 0) {
            hitAt = transform().position();
            hitName = other.gameObject().name();
        }
    }
};
}  // namespace

TEST_F(Queries, FastBodyCrossingAThinWallWithinOneStepIsCaught) {
    auto& wall = Add<BoxCollider>("wall", {0, 0, 3.0f});
    wall.SetSize({4, 4, 0.1f});  // 0.1 thick, the shot moves 2 per step
    auto& ghost = Add<BoxCollider>("ghost", {0, 0, 1.5f});
    ghost.SetIsTrigger(true);  // triggers on the path are passed over
    GameObject& shot = world.CreateGameObject("shot");
    shot.AddComponent<SphereCollider>().SetRadius(0.05f);
    shot.AddComponent<Rigidbody>();
    auto& fs = shot.AddComponent<FastShot>();
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);
    EXPECT_EQ(fs.hits, 1);
    EXPECT_EQ(fs.hitName, "wall");
    ExpectNear(fs.hitAt, {0, 0, 2.95f}, 2e-3f);

    // Without the path test the same shot steps over the wall.
    World w2;
    GameObject& wall2 = w2.CreateGameObject("wall");
    wall2.transform().SetPosition({0, 0, 3.0f});
    wall2.AddComponent<BoxCollider>().SetSize({4, 4, 0.1f});
    GameObject& plain = w2.CreateGameObject("plain");
    plain.AddComponent<SphereCollider>().SetRadius(0.05f);
    plain.AddComponent<Rigidbody>().SetVelocity({0, 0, 100});
    struct Count : Component {
        int n = 0;
        void OnCollisionEnter(Collider&) override { ++n; }
    };
    auto& count = plain.AddComponent<Count>();
    for (int i = 0; i < 3; ++i) w2.Frame(0.02f);
    EXPECT_EQ(count.n, 0);
}

TEST_F(Queries, QueriesSeeALocalEulerTurn) {
    // A slab 4 wide along x, 0.2 deep along z; a ray down z at x = 1.5 meets it.
    auto& slab = Add<BoxCollider>("slab", {0, 0, 5});
    slab.SetSize({4.0f, 1.0f, 0.2f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, hit));
    // Turned edge-on by a quarter turn, it no longer reaches x = 1.5.
    slab.transform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_FALSE(Physics::Raycast({1.5f, 0, 0}, {0, 0, 1}, hit));
}
