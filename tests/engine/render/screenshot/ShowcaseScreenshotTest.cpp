// Renders the showcase with the real desktop backend under Xvfb (Mesa's
// software renderer) and checks the picture where known objects and
// interface elements must be. Where they must be comes from the same scene
// built headless here: the camera's projection of the red wall, the
// interface elements' screen rects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/Showcase.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/screenshot/Screenshot.h"

using namespace engine;
using namespace screenshot_test;
namespace sc = Harrowmere::Content::Showcase;

namespace {

constexpr int kWidth = 540, kHeight = 960;

class ShowcaseScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HasXvfbRun()) return;
        exitCode_ = Shoot("", picture_, log_);
        // Frames of 33 ms make the performance scaler draw the scene at its lowest scale.
        scaledExitCode_ = Shoot("--frame-time 0.0333 --stats", scaled_, scaledLog_);
    }
    static int Shoot(const std::string& extra, Picture& picture, std::string& log) {
        const auto dir = std::filesystem::temp_directory_path() / ("harrowmere-shot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        const std::string png = (dir / "showcase.png").string();
        const int code = RunUnderXvfb(HARROWMERE_EXE,
                                      "--scene Showcase --frames 10 " + extra + " --width " + std::to_string(kWidth) +
                                          " --height " + std::to_string(kHeight) + " --data-dir '" + (dir / "data").string() +
                                          "' --screenshot '" + png + "'",
                                      dir / "log.txt");
        picture = Picture::Load(png);
        std::ifstream in(dir / "log.txt");
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::filesystem::remove_all(dir);
        return code;
    }
    void SetUp() override {
        if (!HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb); the picture test needs it";
        ASSERT_EQ(exitCode_, 0) << "harrowmere --screenshot failed: " << log_;
        ASSERT_EQ(scaledExitCode_, 0) << "harrowmere --screenshot --frame-time failed: " << scaledLog_;
        for (const Picture* p : {&picture_, &scaled_}) {
            ASSERT_EQ(p->w, kWidth);
            ASSERT_EQ(p->h, kHeight);
        }
        Input::Reset();
        Input::SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        Harrowmere::Content::RegisterShowcase(world_);
        world_.LoadSceneNow(world_.SceneIndexByName(Harrowmere::Content::kShowcaseScene));
    }
    void TearDown() override { Input::Reset(); }

    ui::Rect RectOf(const char* name) {
        GameObject* go = world_.Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go ? go->GetComponent<ui::RectTransform>()->ScreenRect() : ui::Rect{};
    }

    static inline int exitCode_ = -1, scaledExitCode_ = -1;
    static inline Picture picture_, scaled_;  // the scene at full resolution, and scaled down
    static inline std::string log_, scaledLog_;
    World world_;
};

// The scaled scene is stretched over the whole window, so objects stand where
// they do at full resolution.
TEST_F(ShowcaseScreenshot, SceneObjectsAppearWhereTheCameraPutsThem) {
    for (const Picture* shot : {&picture_, &scaled_}) {
        SCOPED_TRACE(shot == &scaled_ ? "scaled" : "full resolution");
        const Picture& picture = *shot;
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        // The red wall's face, a little below its centre (the number sits in the middle).
        const Vector3 p = cam->WorldToScreenPoint(sc::kRedWallCentre + Vector3(0.6f, -0.6f, -0.26f));
        const Color wall = picture.At(p.x, p.y);
        EXPECT_GT(wall.r, 0.55f) << Describe(wall);
        EXPECT_LT(wall.g, 0.35f) << Describe(wall);
        EXPECT_LT(wall.b, 0.35f) << Describe(wall);

        // The wall's hit points, a white text mesh across the middle of its face
        // (softened by the scaling: light where the wall is dark in green and blue).
        const Vector3 left = cam->WorldToScreenPoint(sc::kRedWallCentre + Vector3(-0.8f, 0.0f, -0.26f));
        const Vector3 right = cam->WorldToScreenPoint(sc::kRedWallCentre + Vector3(0.8f, 0.0f, -0.26f));
        int white = 0;
        for (float x = left.x; x <= right.x; x += 1.0f) {
            const Color c = picture.At(x, left.y);
            if (c.r > 0.8f && c.g > 0.6f && c.b > 0.6f) ++white;
        }
        EXPECT_GT(white, 4) << "no text on the wall";

        // Straight up at the top of the picture, below the panel: fog-coloured sky.
        const Color sky = picture.At(kWidth * 0.5f, RectOf("Panel").y - 8.0f);
        EXPECT_TRUE(Near(sky, sc::kSky, 0.12f)) << Describe(sky);
    }
    EXPECT_NE(scaledLog_.find("\"sceneScaleMedian\":0.600"), std::string::npos) << scaledLog_;
}

TEST_F(ShowcaseScreenshot, InterfaceElementsAreDrawnAtFullResolution) {
    const ui::Rect bar = RectOf("Bar");
    const float midY = bar.y + bar.height * 0.5f;
    const Color filled = picture_.At(bar.x + bar.width * sc::kBarFillAmount * 0.5f, midY);
    const Color empty = picture_.At(bar.x + bar.width * (sc::kBarFillAmount + 1.0f) * 0.5f, midY);
    EXPECT_TRUE(Near(filled, sc::kBarFill, 0.05f)) << Describe(filled);
    EXPECT_LT(empty.g, 0.15f) << Describe(empty);

    const ui::Rect button = RectOf("PlayButton");
    const Color corner = picture_.At(button.x + 10.0f, button.y + 10.0f);
    EXPECT_TRUE(Near(corner, sc::kButton, 0.05f)) << Describe(corner);

    // The label draws white glyphs on the button: some pixels of its centre
    // band are near white, and the button colour shows between them.
    int white = 0, orange = 0;
    for (float x = button.x; x < button.x + button.width; x += 1.0f) {
        const Color c = picture_.At(x, button.y + button.height * 0.5f);
        if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
        if (Near(c, sc::kButton, 0.05f)) ++orange;
    }
    EXPECT_GT(white, 20);
    EXPECT_GT(orange, 100);

    // The mask clips the stripe to the badge: stripe colour inside, never outside.
    const ui::Rect badge = RectOf("Badge");
    const ui::Rect stripe = RectOf("BadgeStripe");
    ASSERT_GT(stripe.width, badge.width);
    const float stripeY = stripe.y + stripe.height * 0.5f;
    const Color inside = picture_.At(badge.x + badge.width * 0.5f, stripeY);
    const Color outside = picture_.At(badge.x + badge.width + 10.0f, stripeY);
    const Color maskOnly = picture_.At(badge.x + 10.0f, badge.y + 10.0f);
    EXPECT_TRUE(Near(inside, sc::kStripe, 0.05f)) << Describe(inside);
    EXPECT_FALSE(Near(outside, sc::kStripe, 0.2f)) << Describe(outside);
    EXPECT_TRUE(Near(maskOnly, sc::kBadge, 0.05f)) << Describe(maskOnly);

    // The raw image shows its texture: a 2 x 2 checker, white bottom-left.
    const ui::Rect raw = RectOf("Checker");
    const Color lowerLeft = picture_.At(raw.x + raw.width * 0.25f, raw.y + raw.height * 0.25f);
    const Color lowerRight = picture_.At(raw.x + raw.width * 0.75f, raw.y + raw.height * 0.25f);
    EXPECT_TRUE(Near(lowerLeft, sc::kCheckerA, 0.05f)) << Describe(lowerLeft);
    EXPECT_TRUE(Near(lowerRight, sc::kCheckerB, 0.05f)) << Describe(lowerRight);

    const ui::Rect panel = RectOf("Panel");
    const Color back = picture_.At(panel.x + 6.0f, panel.y + panel.height - 6.0f);
    EXPECT_TRUE(Near(back, sc::kPanel, 0.05f)) << Describe(back);
}

}  // namespace

// A screenshot run that ends before the frame it was to capture reports failure.
TEST(ShowcaseScreenshotRun, NoFramesMeansNoScreenshotAndAFailure) {
    if (!HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    const auto dir = std::filesystem::temp_directory_path() / ("harrowmere-noshot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string png = (dir / "never.png").string();
    const int code = RunUnderXvfb(HARROWMERE_EXE,
                                  "--scene Showcase --frames 0 --data-dir '" + (dir / "data").string() + "' --screenshot '" + png + "'",
                                  "/dev/null");
    EXPECT_NE(code, 0);
    EXPECT_FALSE(std::filesystem::exists(png));
    std::filesystem::remove_all(dir);
}
