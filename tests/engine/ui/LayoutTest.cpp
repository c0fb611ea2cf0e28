// Canvas scaling, rect layout in screen pixels, filled-image geometry and
// the stencil settings that masks put on materials.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Checks layout, mesh and mask results against numbers worked out by hand, reading them straight
// from the components without running a frame. Each test makes its own World and calls MakeCanvas,
// which resets the static Input and sets the screen size the canvas scales from. Rects are
// compared in screen pixels through ExpectRect with a small tolerance. Fill shapes are judged by
// MeshArea and MeshCentroid, so those tests say how much is covered and where, not how the
// triangles are cut.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// The scale is (width / 1080)^(1 - match) times (height / 1920)^match. For 1080 x 960 at 0.5 that
// is the square root of 1 x 0.5, about 0.707, where a plain average would give 0.75.
TEST(CanvasScale, BlendsWidthAndHeightGeometrically) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    } cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.0f, 0.5f},
        {{540, 960}, 1.0f, 0.5f},
        {{1080, 960}, 0.0f, 1.0f},         // width kept
        {{1080, 960}, 1.0f, 0.5f},         // height kept
        {{1080, 960}, 0.5f, std::sqrt(0.5f)},
        {{0, 0}, 0.5f, 1.0f},              // no screen yet: unscaled, never NaN
    };
    for (const Case& c : cases) {
        World world;
        Canvas& canvas = uitest::MakeCanvas(world, c.screen);
        canvas.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // The case without a screen has no size to compare and is checked for its scale alone.
        if (c.screen.x > 0) {
            // The canvas size is in canvas units, so multiplying by the scale must give the screen
            // back: 540 pixels at 0.5 is a canvas 1080 wide.
            EXPECT_NEAR(canvas.size().x * canvas.scaleFactor(), c.screen.x, 1e-2f);
        }
    }
}

TEST(CanvasScale, ExpandFitsTheWholeReferenceOnAnyWindowShape) {
    struct Case {
        Vector2 screen;
        float scale;
    } cases[] = {
        {{540, 960}, 0.5f},
        {{1920, 1080}, 1080.0f / 1920.0f},  // landscape: the height decides
        {{540, 1200}, 0.5f},                // taller than the reference: the width decides
    };
    for (const Case& c : cases) {
        World world;
        Canvas& canvas = uitest::MakeCanvas(world, c.screen);
        canvas.SetScreenMatchMode(Canvas::ScreenMatchMode::Expand);
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
        // The canvas may grow past the reference on one axis but must not fall below it on either,
        // or content laid out for the reference would be cut off.
        EXPECT_GE(canvas.size().x, 1080.0f - 1e-2f);
        EXPECT_GE(canvas.size().y, 1920.0f - 1e-2f);
    }
}

TEST(RectLayout, AnchorsAndPivotPlaceTheRectInScreenPixels) {
    World world;
    Canvas& canvas = uitest::MakeCanvas(world, {540, 960});  // scale 0.5
    GameObject& go = world.CreateGameObject("Box", &canvas.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors({1, 1}, {1, 1});  // top-right corner
    rt.SetPivot({1, 1});
    rt.SetSizeDelta({200, 100});
    rt.SetAnchoredPosition({-20, -40});
    // At scale 0.5 the offset becomes (-10, -20) pixels and the size 100 x 50. The pivot is the
    // top-right corner, so it sits at (530, 940) and the rect's min corner at (430, 890).
    ExpectRect(rt.ScreenRect(), 540 - 10 - 100, 960 - 20 - 50, 100, 50);
    // The Transform's world position is the pivot on screen.
    EXPECT_NEAR(go.transform().position().x, 530.0f, 1e-3f);
    EXPECT_NEAR(go.transform().position().y, 940.0f, 1e-3f);

    // A stretched child fills its parent minus its size delta.
    GameObject& fill = world.CreateGameObject("Fill", &go.transform());
    auto& frt = fill.AddComponent<RectTransform>();
    frt.SetAnchors({0, 0}, {1, 1});
    // 20 units less than the parent is 10 pixels, split evenly between the sides: the parent's 100
    // x 50 at (430, 890) leaves 90 x 40 at (435, 895).
    frt.SetSizeDelta({-20, -20});
    frt.SetAnchoredPosition({0, 0});
    ExpectRect(frt.ScreenRect(), 435, 895, 90, 40);
}

TEST(RectLayout, AnchoredPositionSurvivesAScreenResize) {
    World world;
    Canvas& canvas = uitest::MakeCanvas(world);
    // Matches the height alone, so the wider screen below moves the corner without changing the
    // scale.
    canvas.SetMatchWidthOrHeight(1.0f);
    GameObject& go = world.CreateGameObject("TopRight", &canvas.transform());
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({-50, -50});
    // The centre is 50 in from the corner, at (1030, 1870), and half the size less gives (980,
    // 1820).
    ExpectRect(rt.ScreenRect(), 980, 1820, 100, 100);

    Input::SetScreenSize({1440, 1920});  // wider screen, same height: scale 1
    // Applies the new screen size at once, in place of a frame.
    canvas.UpdateLayout();
    EXPECT_NEAR(rt.anchoredPosition().x, -50.0f, 1e-3f);
    // The right edge moved from 1080 to 1440, and the rect moved by the same 360 pixels.
    ExpectRect(rt.ScreenRect(), 1340, 1820, 100, 100);
}

TEST(RectLayout, MovingTheTransformMovesTheRectAndTheAnchoredPosition) {
    World world;
    Canvas& canvas = uitest::MakeCanvas(world);
    GameObject& go = uitest::MakeElement(world, canvas.transform(), "Handle", {100, 100}, {50, 50});
    auto& rt = *go.GetComponent<RectTransform>();
    // The pivot is the min corner here, so the position set becomes the rect's own x and y.
    go.transform().SetPosition({300, 400, 0});
    ExpectRect(rt.ScreenRect(), 300, 400, 50, 50);
    EXPECT_NEAR(rt.anchoredPosition().x, 300.0f, 1e-3f);
    EXPECT_TRUE(rt.ContainsScreenPoint({320, 420}));
    EXPECT_FALSE(rt.ContainsScreenPoint({350, 420}));  // max edge is outside

    // With no scale the rect has no area, so even its pivot at (300, 400) counts as outside.
    go.transform().SetLocalScale({0, 0, 1});  // a pop tween's first frame
    EXPECT_FALSE(rt.ContainsScreenPoint({300, 400}));
}

// Takes three vertices per triangle and adds half the size of each cross product. The absolute
// value makes winding irrelevant, and overlapping triangles count twice, so a mesh that covers a
// spot twice shows as too large.
float MeshArea(const std::vector<UIVertex>& v) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a = v[i + 1].position - v[i].position, b = v[i + 2].position - v[i].position;
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

// The plain mean of the vertices, not weighted by area. For a rectangle cut into two triangles it
// is still the centre, as the two repeated corners lie opposite each other. The mesh must not be
// empty.
Vector2 MeshCentroid(const std::vector<UIVertex>& v) {
    Vector2 sum(0.0f);
    for (const UIVertex& x : v) sum += x.position;
    return sum / static_cast<float>(v.size());
}

TEST(FilledImage, LinearFillCoversItsShareFromTheOrigin) {
    World world;
    Canvas& canvas = uitest::MakeCanvas(world);
    Image& img = uitest::MakeImage(world, canvas.transform(), "Bar", {100, 100}, {200, 40});
    img.SetType(Image::Type::Filled);
    img.SetFillAmount(0.25f);
    std::vector<UIVertex> mesh;
    img.PopulateMesh(mesh);
    ASSERT_EQ(mesh.size(), 6u);
    // A quarter of the 200 wide bar is 50, drawn from x = 100 to 150, hence the centroid at 125.
    EXPECT_NEAR(MeshArea(mesh), 50.0f * 40.0f, 1e-2f);
    EXPECT_NEAR(MeshCentroid(mesh).x, 125.0f, 1e-2f);

    img.SetFillOrigin(Image::Right);
    // The vector is reused, and vertices left from the first fill would shift the centroid.
    mesh.clear();
    img.PopulateMesh(mesh);
    // Filled from the right, the same quarter runs from 250 to 300.
    EXPECT_NEAR(MeshCentroid(mesh).x, 275.0f, 1e-2f);

    img.SetFillAmount(7.0f);  // out of range clamps
    EXPECT_EQ(img.fillAmount(), 1.0f);
    // Clamps to zero, and an empty fill gives no vertices at all.
    img.SetFillAmount(-1.0f);
    mesh.clear();
    img.PopulateMesh(mesh);
    EXPECT_TRUE(mesh.empty());
}

TEST(FilledImage, RadialFillSweepsFromItsOrigin) {
    World world;
    Canvas& canvas = uitest::MakeCanvas(world);
    Image& img = uitest::MakeImage(world, canvas.transform(), "Timer", {0, 0}, {100, 100});
    img.SetType(Image::Type::Filled);
    img.SetFillMethod(Image::FillMethod::Radial360);
    img.SetFillOrigin(Image::RadialBottom);
    for (float amount : {0.25f, 0.5f, 1.0f}) {
        img.SetFillAmount(amount);
        std::vector<UIVertex> mesh;
        img.PopulateMesh(mesh);
        // The image is 100 x 100, so a quarter turn must cover 2500 square pixels. The area alone
        // does not show the direction of the sweep.
        EXPECT_NEAR(MeshArea(mesh), 10000.0f * amount, 1e-1f) << amount;
    }
    // Clockwise from six o'clock, the first quarter is the lower-left one.
    img.SetFillAmount(0.25f);
    std::vector<UIVertex> mesh;
    img.PopulateMesh(mesh);
    const Vector2 c = MeshCentroid(mesh);
    // A sweep the other way would fill the lower-right quarter and put x above 50.
    EXPECT_LT(c.x, 50.0f);
    EXPECT_LT(c.y, 50.0f);
}

TEST(RawImageMesh, UsesItsUvRect) {
    World world;
    Canvas& canvas = uitest::MakeCanvas(world);
    auto& raw = uitest::MakeElement(world, canvas.transform(), "Pic", {0, 0}, {10, 10}).AddComponent<RawImage>();
    raw.SetUvRect({0.5f, 0.25f, 0.5f, 0.5f});
    std::vector<UIVertex> mesh;
    raw.PopulateMesh(mesh);
    ASSERT_EQ(mesh.size(), 6u);
    EXPECT_EQ(mesh[0].uv, Vector2(0.5f, 0.25f));
    // The opposite corner is the origin plus the size: 0.5 + 0.5 and 0.25 + 0.5.
    EXPECT_EQ(mesh[2].uv, Vector2(1.0f, 0.75f));
}

TEST(MaskMaterial, ChildrenDrawOnlyInsideTheMaskBits) {
    World world;
    Canvas& canvas = uitest::MakeCanvas(world);
    Image& outer = uitest::MakeImage(world, canvas.transform(), "Outer", {0, 0}, {500, 500});
    outer.gameObject().AddComponent<Mask>();
    Image& inner = uitest::MakeImage(world, outer.transform(), "Inner", {0, 0}, {200, 200});
    // Hiding the graphic must not stop the mask from clipping: the leaf below still gets its
    // stencil test.
    inner.gameObject().AddComponent<Mask>().SetShowMaskGraphic(false);
    Image& leaf = uitest::MakeImage(world, inner.transform(), "Leaf", {0, 0}, {50, 50});
    Image& free = uitest::MakeImage(world, canvas.transform(), "Free", {0, 0}, {50, 50});

    // No mask stands above this image, so its material is left without stencil settings.
    EXPECT_FALSE(free.materialForRendering().HasInt(Material::kStencilComp));
    const Material o = outer.materialForRendering();
    EXPECT_EQ(o.GetInt(Material::kStencilComp), static_cast<int>(CompareFunction::Always));
    EXPECT_EQ(o.GetInt(Material::kStencil), 1);
    const Material i = inner.materialForRendering();
    EXPECT_EQ(i.GetInt(Material::kStencilComp), static_cast<int>(CompareFunction::Equal));
    // Each nested mask adds the next bit: 1 for the outer one, 1 + 2 = 3 for the inner one. The
    // leaf tests for the same 3 and so needs both masks.
    EXPECT_EQ(i.GetInt(Material::kStencil), 3);
    EXPECT_EQ(i.GetInt(Material::kColorMask), 0);  // hidden mask graphic
    const Material l = leaf.materialForRendering();
    EXPECT_EQ(l.GetInt(Material::kStencilComp), static_cast<int>(CompareFunction::Equal));
    EXPECT_EQ(l.GetInt(Material::kStencil), 3);

    // Draw list: each mask is closed after its children, innermost first.
    const std::vector<DrawItem> list = canvas.BuildDrawList();
    std::vector<std::string> order;
    for (const DrawItem& d : list)
        order.push_back((d.kind == DrawItem::Kind::EndMask ? "end " : "") + d.graphic->gameObject().name());
    // Free comes after "end Outer", so the mask bits are closed before an image outside the masks
    // is drawn.
    EXPECT_EQ(order, (std::vector<std::string>{"Outer", "Inner", "Leaf", "end Inner", "end Outer", "Free"}));
}

}  // namespace
