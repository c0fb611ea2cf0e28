// The renderer's test of what a camera can show, against a camera at the
// origin looking along +Z with a 90 degree square view, so the side planes
// are |x| = z and |y| = z. Boxes are the unit box placed by a model matrix.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/desktop/render/ViewVolume.h"

using namespace engine;
using engine::desktop::ViewVolume;

namespace {

Matrix4 Placed(const Vector3& at, const Vector3& scale = Vector3(1.0f), float yawDegrees = 0.0f) {
    Matrix4 m = glm::translate(Matrix4(1.0f), at);
    m = glm::rotate(m, glm::radians(yawDegrees), Vector3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, scale);
}

}  // namespace

TEST(ViewVolume, LeavesOutOnlyWhatCannotReachAPixel) {
    World world;
    Camera& cam = world.CreateGameObject("cam").AddComponent<Camera>();
    cam.SetFieldOfView(90.0f);
    cam.SetAspect(1.0f);
    const Matrix4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
    const ViewVolume frustumOnly(viewProj, Vector3(0.0f), 0.0f);
    const ViewVolume fogged(viewProj, Vector3(0.0f), 50.0f);

    struct Case {
        const char* what;
        Matrix4 model;
        bool shows, showsInFog;
    };
    const Case cases[] = {
        {"ahead", Placed({0, 0, 10}), true, true},
        {"behind", Placed({0, 0, -10}), false, false},
        {"past the left edge", Placed({-12, 0, 10}), false, false},
        {"across the left edge", Placed({-10.4f, 0, 10}), true, true},
        {"above the top edge", Placed({0, 12, 10}), false, false},
        {"past the far plane", Placed({0, 0, 1002}), false, false},
        {"across the far plane", Placed({0, 0, 1000.3f}), true, false},
        // The centre is outside; the bar reaches in.
        {"a long bar from outside", Placed({-12, 0, 10}, {20, 0.2f, 0.2f}), true, true},
        // Turned a quarter, the bar runs along z: from behind the camera to in front of it.
        {"a turned bar from behind", Placed({0, 0, -9}, {20, 0.2f, 0.2f}, 90.0f), true, true},
        {"a turned bar wholly behind", Placed({0, 0, -12}, {20, 0.2f, 0.2f}, 90.0f), false, false},
        {"across the fog's end", Placed({0, 0, 50.3f}), true, true},
        {"past the fog's end", Placed({0, 0, 51}), true, false},
        {"past the fog's end, off the axis", Placed({30, 0, 42}), true, false},
    };
    for (const Case& c : cases) {
        const Vector3 lo(-0.5f), hi(0.5f);
        EXPECT_EQ(frustumOnly.MayShow(lo, hi, c.model), c.shows) << c.what;
        EXPECT_EQ(fogged.MayShow(lo, hi, c.model), c.showsInFog) << c.what << ", in fog";
    }
    EXPECT_TRUE(ViewVolume().MayShow(Vector3(-0.5f), Vector3(0.5f), Placed({0, 0, -10}))) << "the empty volume shows all";
}
