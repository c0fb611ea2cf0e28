// Spherical interpolation of vectors and turns about an object's own axes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, const char* what, float eps = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST(Slerp, TurnsTheDirectionAtAConstantRateAndBlendsTheLength) {
    const float h = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Vector3 a, b;
        float t;
        Vector3 expected;
    } cases[] = {
        {"half way round a right angle", {0, 0, 1}, {1, 0, 0}, 0.5f, {h, 0, h}},
        {"a third of the way", {0, 0, 1}, {1, 0, 0}, 1.0f / 3.0f, {0.5f, 0, std::sqrt(0.75f)}},
        {"lengths blend linearly", {0, 0, 1}, {3, 0, 0}, 0.5f, {2 * h, 0, 2 * h}},
        {"t below 0 is a", {0, 0, 1}, {1, 0, 0}, -1.0f, {0, 0, 1}},
        {"t above 1 is b", {0, 0, 1}, {1, 0, 0}, 2.0f, {1, 0, 0}},
        {"a zero side is linear", {0, 0, 0}, {0, 0, 4}, 0.25f, {0, 0, 1}},
        {"the same direction", {0, 0, 2}, {0, 0, 4}, 0.5f, {0, 0, 3}},
    };
    for (const Case& c : cases) ExpectNear(Slerp(c.a, c.b, c.t), c.expected, c.what);
}

TEST(Slerp, OppositeDirectionsTurnAboutAnAxisPerpendicularToTheFirst) {
    // Horizontal: about world up, so a unit facing +z turns round through the side, level.
    const Vector3 half = Slerp({0, 0, 1}, {0, 0, -1}, 0.5f);
    EXPECT_NEAR(std::abs(half.x), 1.0f, 1e-5f);
    EXPECT_NEAR(half.y, 0.0f, 1e-5f);
    EXPECT_NEAR(half.z, 0.0f, 1e-5f);
    // Vertical: some horizontal direction half way, still of unit length.
    const Vector3 up = Slerp({0, 1, 0}, {0, -1, 0}, 0.5f);
    EXPECT_NEAR(up.y, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(up), 1.0f, 1e-5f);
    ExpectNear(Slerp({0, 0, 1}, {0, 0, -1}, 1.0f), {0, 0, -1}, "ends at b");
}

TEST(TransformRotate, SelfTurnsAboutTheObjectsOwnAxisAndWorldAboutTheWorlds) {
    World world;
    GameObject& parent = world.CreateGameObject("parent");
    parent.transform().SetEulerAngles({0, 90, 0});  // forward is +x
    GameObject& child = world.CreateGameObject("child", &parent.transform());
    child.transform().SetLocalEulerAngles({-90, 0, 0});  // pitched: forward is world up

    // Its own up axis, wherever the parent and the pitch have put it.
    Transform& t = child.transform();
    const Vector3 ownUp = t.up();
    const Vector3 before = t.forward();
    t.Rotate(kUp, 90.0f);
    ExpectNear(t.up(), ownUp, "the own axis stays put");
    ExpectNear(t.forward(), glm::cross(ownUp, before), "a quarter turn about the own up");

    GameObject& free = world.CreateGameObject("free");
    free.transform().SetEulerAngles({-90, 0, 0});  // facing world up
    free.transform().Rotate(kUp, 90.0f, Space::World);
    ExpectNear(free.transform().forward(), {0, 1, 0}, "forward is the world axis: unchanged");
    ExpectNear(free.transform().up(), glm::angleAxis(glm::radians(90.0f), kUp) * Vector3(0, 0, -1),
               "up swung about world up");

    const Quaternion still = free.transform().rotation();
    free.transform().Rotate(Vector3(0.0f), 45.0f);
    EXPECT_EQ(free.transform().rotation(), still) << "a zero axis turns nothing";
}

}  // namespace
