/*
 * Checks how the main camera is chosen and how a camera converts between screen points, viewport
 * points, rays and world points. The fixture fixes the screen at 1000 by 500, so a camera without
 * its own aspect has 2, and it resets the static input state on both sides of each test. Rays are
 * checked by projecting their points back to pixels, and the matrices by repeating that projection
 * by hand. The remaining test feeds in unusable values and expects the earlier settings to stay.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
// Compares each component separately, with room for the rounding that rotations bring.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraTest : ::testing::Test {
    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize({1000.0f, 500.0f});
    }
    void TearDown() override { Input::Reset(); }
    World world;
};
}  // namespace

TEST_F(CameraTest, MainIsFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& untagged = world.CreateGameObject("a");
    untagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);

    GameObject& first = world.CreateGameObject("b");
    first.SetTag("MainCamera");
    Camera& firstCam = first.AddComponent<Camera>();
    GameObject& second = world.CreateGameObject("c");
    second.SetTag("MainCamera");
    Camera& secondCam = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &firstCam);

    // Disabling the component and deactivating its object both take a camera out of the choice,
    // and the next tagged one moves up.
    firstCam.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &secondCam);
    second.SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenRayAndScreenPointAreInverse) {
    GameObject& go = world.CreateGameObject("cam");
    Camera& cam = go.AddComponent<Camera>();
    go.transform().SetPosition({1.0f, 5.0f, -3.0f});
    go.transform().SetEulerAngles({30.0f, 20.0f, 0.0f});
    cam.SetFieldOfView(50.0f);
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);  // follows the screen

    // The centre of the screen looks straight ahead and starts on the near plane.
    const Ray centre = cam.ScreenPointToRay(Vector2(500.0f, 250.0f));
    ExpectNear(centre.direction, go.transform().forward());
    ExpectNear(centre.origin, go.transform().position() + go.transform().forward() * cam.nearClipPlane());

    for (const Vector2 px : {Vector2(0.0f, 0.0f), Vector2(1000.0f, 500.0f), Vector2(123.0f, 456.0f)}) {
        const Ray r = cam.ScreenPointToRay(px);
        // Points along one ray share a pixel, so the distance 7 is a free choice.
        const Vector3 back = cam.WorldToScreenPoint(r.GetPoint(7.0f));
        EXPECT_NEAR(back.x, px.x, 0.05f);
        EXPECT_NEAR(back.y, px.y, 0.05f);
        // Depth is measured along the view direction and not along the ray, so it is shorter
        // towards the corners: about 0.69 of the distance at the extreme corner here.
        EXPECT_GT(back.z, 7.0f * 0.5f);
    }
}

TEST_F(CameraTest, TopEdgeRayMatchesVerticalFieldOfViewAndYUp) {
    GameObject& go = world.CreateGameObject("cam");
    Camera& cam = go.AddComponent<Camera>();
    cam.SetFieldOfView(90.0f);
    // Replaces the screen's aspect of 2. With a square view the horizontal angle is 90 degrees
    // too, so the right edge also lies 45 degrees off.
    cam.SetAspect(1.0f);
    // Identity rotation: top-centre of a 90 degree view points 45 degrees up.
    const Ray top = cam.ViewportPointToRay({0.5f, 1.0f, 0.0f});
    ExpectNear(top.direction, glm::normalize(Vector3(0.0f, 1.0f, 1.0f)));
    const Ray right = cam.ViewportPointToRay({1.0f, 0.5f, 0.0f});
    ExpectNear(right.direction, glm::normalize(Vector3(1.0f, 0.0f, 1.0f)));
    // Behind the camera the depth is negative.
    EXPECT_LT(cam.WorldToScreenPoint({0.0f, 0.0f, -4.0f}).z, 0.0f);
}

TEST_F(CameraTest, RendererMatricesAgreeWithScreenPoint) {
    GameObject& go = world.CreateGameObject("cam");
    Camera& cam = go.AddComponent<Camera>();
    go.transform().SetPosition({0.0f, 3.0f, -10.0f});
    go.transform().SetEulerAngles({15.0f, -30.0f, 0.0f});
    const Vector3 p{2.0f, 1.0f, 4.0f};
    // Read from right to left: world to camera, then camera to clip space.
    const Vector4 clip = cam.projectionMatrix() * cam.worldToCameraMatrix() * Vector4(p, 1.0f);
    const Vector3 ndc = Vector3(clip) / clip.w;
    const Vector3 screen = cam.WorldToScreenPoint(p);
    // After the division by w the view spans -1 to 1, which maps to 0 to 1000 pixels across and 0
    // to 500 up. Neither axis is flipped.
    EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 1000.0f, screen.x, 0.05f);
    EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 500.0f, screen.y, 0.05f);
}

TEST_F(CameraTest, RejectsUnusableSettings) {
    GameObject& go = world.CreateGameObject("cam");
    Camera& cam = go.AddComponent<Camera>();
    cam.SetAspect(0.0f);
    cam.SetNearClipPlane(-1.0f);
    cam.SetFieldOfView(std::nanf(""));
    // The refused calls change nothing: the aspect still follows the screen and the field of view
    // keeps its default of 60.
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    EXPECT_GT(cam.nearClipPlane(), 0.0f);
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 60.0f);
    // With both sides zero, width over height would be 0/0.
    Input::SetScreenSize({0.0f, 0.0f});  // a minimised window must not give NaN rays
    const Ray r = cam.ScreenPointToRay(Vector2(0.0f, 0.0f));
    EXPECT_TRUE(std::isfinite(r.direction.x) && std::isfinite(r.direction.y));
}
