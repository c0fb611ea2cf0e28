// World-space canvases: layout on the canvas plane, projection through the
// camera, independence from the screen's layout, and no pointer hits.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/ui/WorldCanvasProjection.h"

using namespace engine;
using namespace engine::ui;

namespace {

struct PressCounter : Component, IPointerDownHandler {
    int downs = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
};

// A boss's bar: a 200 x 30 canvas at 0.01 world units per canvas unit, its
// red fill from the left, 4 world units up and 12 ahead of a camera that
// looks slightly down.
class WorldCanvasTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetScreenSize({540.0f, 960.0f});
        GameObject& camGo = world.CreateGameObject("Camera");
        camGo.SetTag("MainCamera");
        camGo.transform().SetPosition({0.0f, 6.0f, -6.0f});
        camGo.transform().SetRotation(EulerDegrees({10.0f, 0.0f, 0.0f}));
        cam = &camGo.AddComponent<Camera>();

        GameObject& barGo = world.CreateGameObject("Bar");
        barGo.AddComponent<RectTransform>();
        bar = &barGo.AddComponent<Canvas>();
        bar->SetRenderMode(Canvas::RenderMode::WorldSpace);
        bar->SetWorldCanvasSize({200.0f, 30.0f});
        barGo.transform().SetPosition({0.0f, 4.0f, 6.0f});
        barGo.transform().SetLocalScale(Vector3(0.01f));
        barGo.transform().SetRotation(LookRotation(cam->transform().forward()));  // what its owner does each frame

        GameObject& fillGo = world.CreateGameObject("Fill", &barGo.transform());
        RectTransform& rt = fillGo.AddComponent<RectTransform>();
        rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rt.SetSizeDelta({0.0f, 0.0f});
        rt.SetAnchoredPosition({0.0f, 0.0f});
        fill = &fillGo.AddComponent<Image>();
        fill->SetType(Image::Type::Filled);
        fill->SetFillMethod(Image::FillMethod::Horizontal);
        fill->SetFillOrigin(Image::Left);
        fill->SetFillAmount(0.5f);
        counter = &fillGo.AddComponent<PressCounter>();
    }
    void TearDown() override { Input::Reset(); }

    // The fill's mesh through the projection, as the renderer draws it.
    std::vector<Vector2> DrawnFill() const {
        std::vector<UIVertex> mesh;
        fill->PopulateMesh(mesh);
        const WorldCanvasProjection projection(*bar, *cam);
        std::vector<Vector2> out;
        for (const UIVertex& v : mesh) {
            Vector2 p;
            EXPECT_TRUE(projection.ToScreen(v.position, p));
            out.push_back(p);
        }
        return out;
    }

    World world;
    Camera* cam = nullptr;
    Canvas* bar = nullptr;
    Image* fill = nullptr;
    PressCounter* counter = nullptr;
};

}  // namespace

TEST_F(WorldCanvasTest, ElementsLieOnTheCanvasPlaneAndAreDrawnWhereTheCameraSeesThem) {
    // In the plane: canvas units around the canvas's position.
    const Rect plane = fill->rectTransform()->ScreenRect();
    EXPECT_NEAR(plane.x, -100.0f, 1e-3f);
    EXPECT_NEAR(plane.y, -15.0f, 1e-3f);
    EXPECT_NEAR(plane.width, 200.0f, 1e-3f);
    EXPECT_NEAR(plane.height, 30.0f, 1e-3f);
    Vector3 world3[4];
    fill->rectTransform()->GetWorldCorners(world3);
    EXPECT_NEAR(glm::distance(world3[0], world3[3]), 2.0f, 1e-4f);  // 200 units at 0.01

    // Half filled from the left: the drawn part runs from the bar's left edge
    // to the canvas's centre, on screen where the camera sees those points.
    const std::vector<Vector2> drawn = DrawnFill();
    ASSERT_EQ(drawn.size(), 6u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vector2& p : drawn) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const Vector3 left = cam->WorldToScreenPoint((world3[0] + world3[1]) * 0.5f);
    const Vector3 centre = cam->WorldToScreenPoint(bar->transform().position());
    EXPECT_NEAR(minX, left.x, 0.01f);
    EXPECT_NEAR(maxX, centre.x, 0.01f);
    EXPECT_LT(minX, maxX);  // facing the camera, the fill's left is the screen's left: not mirrored
    EXPECT_NEAR((minY + maxY) * 0.5f, centre.y, 0.5f);
    EXPECT_GT(maxY - minY, 5.0f);

    // A lower fill amount draws less; the renderer re-reads it every frame.
    fill->SetFillAmount(0.25f);
    const std::vector<Vector2> quarter = DrawnFill();
    float quarterMax = -1e9f;
    for (const Vector2& p : quarter) quarterMax = std::max(quarterMax, p.x);
    EXPECT_NEAR(quarterMax, (left.x + centre.x) * 0.5f, 0.5f);
}

TEST_F(WorldCanvasTest, TheScreenLayoutNeitherMovesNorListsAWorldCanvas) {
    Canvas& overlay = uitest::MakeCanvas(world, {540.0f, 960.0f});
    const Vector3 before = bar->transform().position();
    Input::SetScreenSize({1080.0f, 1920.0f});
    bar->UpdateLayout();
    overlay.UpdateLayout();
    EXPECT_EQ(bar->transform().position(), before);
    EXPECT_EQ(bar->scaleFactor(), 1.0f);
    EXPECT_EQ(bar->size(), Vector2(200.0f, 30.0f));
    EXPECT_EQ(overlay.transform().position(), Vector3(540.0f, 960.0f, 0.0f));
    EXPECT_EQ(Canvas::RootCanvases(world), (std::vector<Canvas*>{&overlay}));
    EXPECT_EQ(Canvas::WorldSpaceCanvases(world), (std::vector<Canvas*>{bar}));
}

// A bar drawn over the joystick's area must not take the touch.
TEST_F(WorldCanvasTest, PointerEventsPassThroughAWorldCanvas) {
    EventSystem& events = world.GetSystem<EventSystem>();
    const Vector2 onBar = Vector2(cam->WorldToScreenPoint(bar->transform().position() + Vector3(-0.5f, 0.0f, 0.0f)));
    EXPECT_FALSE(events.IsPointerOverInterface(onBar));
    Input::FeedPointer(onBar, true);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(counter->downs, 0);
}

TEST_F(WorldCanvasTest, ACanvasBehindTheCameraHasNoScreenPosition) {
    bar->transform().SetPosition({0.0f, 6.0f, -8.0f});
    const WorldCanvasProjection projection(*bar, *cam);
    Vector2 p(-1.0f);
    EXPECT_FALSE(projection.ToScreen({0.0f, 0.0f}, p));
    EXPECT_EQ(p, Vector2(-1.0f));
    bar->transform().SetPosition({0.0f, 6.0f, -5.0f});  // 1 unit ahead: in front of the near plane
    EXPECT_TRUE(WorldCanvasProjection(*bar, *cam).ToScreen({0.0f, 0.0f}, p));
}
