// The exact touch tests behind contacts, on the cases a general solver gets
// right and a naive one does not.
#include <gtest/gtest.h>

#include "engine/physics/Overlap.h"

using namespace engine;
using namespace engine::overlap;

namespace {
Box MakeBox(const Vector3& c, const Vector3& half, float yawDegrees = 0.0f, float pitchDegrees = 0.0f,
            float rollDegrees = 0.0f) {
    const glm::mat3 r = glm::mat3_cast(EulerDegrees({pitchDegrees, yawDegrees, rollDegrees}));
    return {c, r, half};
}
Round Capsule(const Vector3& a, const Vector3& b, float r) { return {a, b, r}; }
}  // namespace

TEST(Overlap, BoxPairs) {
    struct Case {
        const char* what;
        Box a, b;
        bool touch;
    };
    const Case cases[] = {
        {"faces apart", MakeBox({0, 0, 0}, Vector3(0.5f)), MakeBox({1.01f, 0, 0}, Vector3(0.5f)), false},
        {"faces flush", MakeBox({0, 0, 0}, Vector3(0.5f)), MakeBox({1.0f, 0, 0}, Vector3(0.5f)), true},
        // A box turned 45 degrees: its edge reaches sqrt(0.5) from its centre.
        {"edge into face", MakeBox({0, 0, 0}, Vector3(0.5f)), MakeBox({1.2f, 0, 0}, Vector3(0.5f), 45), true},
        {"edge short of face", MakeBox({0, 0, 0}, Vector3(0.5f)), MakeBox({1.22f, 0, 0}, Vector3(0.5f), 45), false},
        // Two crossed edges (one along z on top, one along x below), touching
        // when the centres are 2 x sqrt(0.5) = 1.414 apart: the face axes
        // overlap either way, only an edge-cross axis separates.
        {"crossed edges apart", MakeBox({0, 0, 0}, Vector3(0.5f), 0, 0, 45),
         MakeBox({0, 1.43f, 0}, Vector3(0.5f), 0, 45), false},
        {"crossed edges touching", MakeBox({0, 0, 0}, Vector3(0.5f), 0, 0, 45),
         MakeBox({0, 1.41f, 0}, Vector3(0.5f), 0, 45), true},
    };
    for (const Case& c : cases) EXPECT_EQ(Touch(c.a, c.b, 0.005f), c.touch) << c.what;
}

TEST(Overlap, RoundAgainstRoundAndBox) {
    const Box wall = MakeBox({0, 1, 0}, {2, 1, 0.25f});
    struct Case {
        const char* what;
        Round r;
        bool touchWall;
    };
    const Case cases[] = {
        {"sphere on the face", Capsule({0, 1, 0.74f}, {0, 1, 0.74f}, 0.5f), true},
        {"sphere off the face", Capsule({0, 1, 0.76f}, {0, 1, 0.76f}, 0.5f), false},
        // Near a corner the distance is diagonal: 0.3 + 0.3 along two axes is 0.42 away.
        {"sphere off the corner", Capsule({2.3f, 2.3f, 0}, {2.3f, 2.3f, 0}, 0.4f), false},
        {"sphere on the corner", Capsule({2.3f, 2.3f, 0}, {2.3f, 2.3f, 0}, 0.43f), true},
        // A capsule lying across the wall's top with its middle lowest: only the middle touches.
        {"capsule over the top", Capsule({-5, 2.6f, 0}, {5, 2.6f, 0}, 0.5f), false},
        {"capsule across the top", Capsule({-5, 2.5f, 0}, {5, 2.5f, 0}, 0.5f), true},
        {"capsule whose middle dips in", Capsule({-9, 4.0f, 0}, {9, 1.0f, 3.0f}, 0.5f), false},
        {"capsule through the wall", Capsule({0, 1, -3}, {0, 1, 3}, 0.1f), true},
    };
    for (const Case& c : cases) EXPECT_EQ(Touch(c.r, wall, 0.005f), c.touchWall) << c.what;

    EXPECT_TRUE(Touch(Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), Capsule({0.99f, 1, -1}, {0.99f, 1, 1}, 0.5f), 0.0f));
    EXPECT_FALSE(Touch(Capsule({0, 0, 0}, {0, 2, 0}, 0.5f), Capsule({1.01f, 1, -1}, {1.01f, 1, 1}, 0.5f), 0.0f));
    // Parallel segments side by side, ends overlapping only a little.
    EXPECT_TRUE(Touch(Capsule({0, 0, 0}, {0, 0, 2}, 0.5f), Capsule({0.9f, 0, 1.9f}, {0.9f, 0, 4}, 0.5f), 0.0f));
}
