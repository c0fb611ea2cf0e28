// Pointer routing: the topmost interface element first, then 3D objects
// through a registered world raycaster; the press, drag and release sequence.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Points at the running fixture's log, because handlers are built by AddComponent and hold no
// reference to the fixture. It is set in SetUp and null again after TearDown, so a handler that
// logs may only run between the two.
std::vector<std::string>* gLog = nullptr;

// Records every pointer event it receives, as "object.Event".
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler {
    // The object's name goes in front so that one shared log shows both the order of events and
    // who received them.
    void Note(const char* what) { gLog->push_back(gameObject().name() + "." + what); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData&) override { Note("Click"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData& e) override {
        Note("Drag");
        // Overwritten by each drag event, so after a gesture it holds the movement of the last one
        // only.
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }
    void OnDrop(PointerEventData&) override { Note("Drop"); }
    Vector2 lastDelta{0.0f};
};

// Only takes clicks.
struct ClickOnly : Component, IPointerClickHandler {
    void OnPointerClick(PointerEventData&) override { gLog->push_back(gameObject().name() + ".Click"); }
};

// Tests feed pointer samples through Down, MoveTo and Up, run Frame, and then compare the log.
// Several samples may be fed before one Frame: each still counts, in the order it was fed.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog = &log;
        // MakeCanvas also resets the static Input state and sets a 1080 x 1920 screen, so a press
        // left over from an earlier test cannot leak into this one.
        canvas = &uitest::MakeCanvas(world);
        events = &world.GetSystem<EventSystem>();
    }
    void TearDown() override { gLog = nullptr; }

    void Down(Vector2 p) { Input::FeedPointer(p, true); }
    // Feeds the same pressed sample as Down. Only the sample before it makes the difference: after
    // a release it is a new press, after a pressed sample it is a move.
    void MoveTo(Vector2 p) { Input::FeedPointer(p, true); }
    void Up(Vector2 p) { Input::FeedPointer(p, false); }
    void Frame() { world.Frame(0.016f); }

    // A 3D "collider" at a screen rect, found through a world raycaster.
    void AddWorldTarget(GameObject& go, Rect area, float distance) {
        // The raycaster stays registered after this call returns, so it captures a handle and
        // copies of the area and distance. A plain reference to the object would dangle once the
        // object is destroyed; the handle then tests false and the ray simply misses.
        Handle<GameObject> h(go);
        events->AddWorldRaycaster([h, area, distance](const Vector2& p, RaycastResult& hit) {
            if (!h || !area.Contains(p)) return false;
            hit.gameObject = h;
            hit.distance = distance;
            return true;
        });
    }

    std::vector<std::string> log;
    World world;
    // Both pointers are borrowed from the world, which owns the canvas and the event system.
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

// Asks Raycast directly, with no pointer samples and no Frame, so each check sees the hierarchy as
// the lines just above it left it.
TEST_F(EventSystemTest, TopmostRaycastTargetWinsAndMasksClipHits) {
    Image& back = uitest::MakeImage(world, canvas->transform(), "Back", {0, 0}, {500, 500});
    Image& front = uitest::MakeImage(world, canvas->transform(), "Front", {100, 100}, {100, 100});
    Image& child = uitest::MakeImage(world, back.transform(), "Child", {300, 300}, {100, 100});
    auto name = [&](Vector2 p) {
        const RaycastResult r = events->Raycast(p);
        // A miss has no object to name, so validity is checked before the handle is followed.
        return r.isValid() ? r.gameObject->name() : std::string("none");
    };
    EXPECT_EQ(name({150, 150}), "Front");  // later sibling draws over the earlier one
    EXPECT_EQ(name({350, 350}), "Child");  // a child draws over its parent
    EXPECT_EQ(name({50, 50}), "Back");
    EXPECT_EQ(name({600, 600}), "none");

    // Front stays active and in place; it merely stops catching the pointer, which falls through
    // to Back.
    front.SetRaycastTarget(false);
    EXPECT_EQ(name({150, 150}), "Back");
    child.gameObject().SetActive(false);
    EXPECT_EQ(name({350, 350}), "Back");
    child.gameObject().SetActive(true);

    // A mask on Back clips what lies below it to Back's rect.
    child.GetComponent<RectTransform>()->SetAnchoredPosition({450, 450});
    EXPECT_EQ(name({475, 475}), "Child");
    // Child now spans 450 to 550 on both axes while Back ends at 500. So (475, 475) lies in both
    // rects, and (525, 525) lies in Child alone and is lost once the mask is on.
    back.gameObject().AddComponent<Mask>();
    EXPECT_EQ(name({525, 525}), "none");  // the part of Child outside the mask
    EXPECT_EQ(name({475, 475}), "Child");

    // A canvas with a higher sorting order is hit first.
    GameObject& overlayGo = world.CreateGameObject("Overlay");
    overlayGo.AddComponent<RectTransform>();
    overlayGo.AddComponent<Canvas>().SetSortingOrder(5);
    uitest::MakeImage(world, overlayGo.transform(), "Popup", {0, 0}, {100, 100});
    // Back covers (50, 50) as well, so only the sorting order of 5 can decide for Popup.
    EXPECT_EQ(name({50, 50}), "Popup");
}

TEST_F(EventSystemTest, InterfaceBlocksTheWorldAndTheNearestWorldHitWins) {
    uitest::MakeImage(world, canvas->transform(), "Panel", {0, 0}, {200, 200}).gameObject().AddComponent<Recorder>();
    GameObject& far = world.CreateGameObject("FarCell");
    far.AddComponent<Recorder>();
    GameObject& near = world.CreateGameObject("NearCell");
    near.AddComponent<Recorder>();
    // The far target covers the whole screen and is registered first. At (550, 550) both targets
    // answer, so NearCell can win only by its distance of 4 against 10, not by order of
    // registration.
    AddWorldTarget(far, {0, 0, 1080, 1920}, 10.0f);
    AddWorldTarget(near, {500, 500, 100, 100}, 4.0f);

    // One point for each case: inside Panel with FarCell behind it, inside both world targets, and
    // inside FarCell alone.
    for (Vector2 p : {Vector2(100, 100), Vector2(550, 550), Vector2(800, 800)}) {
        Down(p);
        Up(p);
        Frame();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Panel.Down", "Panel.Up", "Panel.Click",          //
                                             "NearCell.Down", "NearCell.Up", "NearCell.Click",  //
                                             "FarCell.Down", "FarCell.Up", "FarCell.Click"}));
    EXPECT_EQ(events->Raycast({550, 550}).module, RaycastResult::Module::World);
    EXPECT_TRUE(events->IsPointerOverInterface({100, 100}));
    EXPECT_FALSE(events->IsPointerOverInterface({550, 550}));
}

TEST_F(EventSystemTest, ColliderUnderTheMainCameraRayGetsThePointerUnlessTheInterfaceCovers) {
    GameObject& camGo = world.CreateGameObject("Camera");
    camGo.SetTag("MainCamera");
    camGo.transform().SetPosition({0, 0, -10});
    camGo.AddComponent<Camera>();
    GameObject& cell = world.CreateGameObject("Cell");
    // No raycaster is registered in this test: the cell must be found through its collider.
    cell.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    cell.AddComponent<Recorder>();
    GameObject& hidden = world.CreateGameObject("Hidden");  // on "Ignore Raycast"
    hidden.SetLayer(2);
    // Puts the box between the camera at z = -10 and the cell at z = 0. If its layer were not
    // skipped, it would be the nearer hit.
    hidden.transform().SetPosition({0, 0, -5});
    hidden.AddComponent<BoxCollider>();

    // The middle of the 1080 x 1920 screen, so the ray runs straight along the camera's view axis
    // through the cell.
    const Vector2 centre(540, 960);
    const RaycastResult hit = events->Raycast(centre);
    ASSERT_TRUE(hit.isValid());
    EXPECT_EQ(hit.gameObject.Get(), &cell);
    // The cell is 2 deep around z = 0, so its front face is at z = -1, 9 units from the camera.
    // The expected 8.7 leaves out the 0.3 up to the near plane.
    EXPECT_NEAR(hit.distance, 8.7f, 1e-3f);  // the ray starts on the near plane
    EXPECT_NEAR(hit.worldPosition.z, -1.0f, 1e-3f);
    EXPECT_FALSE(events->Raycast({10, 10}).isValid());

    Down(centre);
    Up(centre);
    Frame();
    // Spans 440 to 640 by 860 to 1060 and so covers the centre. It has no handler, yet it still
    // blocks: the second press adds nothing to the log.
    uitest::MakeImage(world, canvas->transform(), "Cover", {440, 860}, {200, 200});
    Down(centre);
    Up(centre);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Cell.Down", "Cell.Up", "Cell.Click"}));
}

TEST_F(EventSystemTest, DragSequenceDropsOnTheTargetBeforeItEnds) {
    GameObject& source = uitest::MakeElement(world, canvas->transform(), "Source", {0, 0}, {100, 100});
    source.AddComponent<Image>();
    source.AddComponent<Recorder>();
    GameObject& target = world.CreateGameObject("Target");  // a 3D cell
    Recorder& targetRec = target.AddComponent<Recorder>();
    AddWorldTarget(target, {500, 0, 100, 100}, 5.0f);

    Down({50, 50});
    Frame();
    MoveTo({55, 50});  // under the drag threshold: nothing yet
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Source.Down"}));
    // Now 30 px from the press, past the threshold, so this one move causes both BeginDrag and the
    // first Drag.
    MoveTo({80, 50});
    MoveTo({550, 50});
    Up({550, 50});
    Frame();
    // The pointer is released over Target, yet Up and EndDrag go to Source, where the gesture
    // began; Target receives only the Drop. No Click follows a drag.
    EXPECT_EQ(log, (std::vector<std::string>{"Source.Down", "Source.BeginDrag", "Source.Drag", "Source.Drag",
                                             "Source.Up", "Target.Drop", "Source.EndDrag"}));
    // The delta is measured from the previous sample, 550 - 80 = 470, not from the press at 50,
    // which would give 500.
    EXPECT_EQ(source.GetComponent<Recorder>()->lastDelta, Vector2(470, 0));
    EXPECT_FALSE(events->pointer().pressed);
    (void)targetRec;
}

TEST_F(EventSystemTest, ClicksNeedThePressAndReleaseOnTheSameHandlerWithoutDrag) {
    GameObject& a = uitest::MakeElement(world, canvas->transform(), "A", {0, 0}, {100, 100});
    a.AddComponent<Image>();
    a.AddComponent<ClickOnly>();
    uitest::MakeImage(world, canvas->transform(), "B", {200, 0}, {100, 100}).gameObject().AddComponent<ClickOnly>();
    // An image child bubbles the click up to its handler.
    uitest::MakeImage(world, a.transform(), "Icon", {10, 10}, {20, 20});

    Down({20, 20});
    Up({20, 20});
    Frame();
    Down({50, 50});
    Up({250, 50});  // released over another handler: no click
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A.Click"}));
}

TEST_F(EventSystemTest, AChildsPressGoesUpWhenAParentDragTakesOver) {
    GameObject& list = uitest::MakeElement(world, canvas->transform(), "List", {0, 0}, {500, 500});
    list.AddComponent<Image>();
    // Has no begin or end handler, which shows that a drag handler alone is enough to take over a
    // gesture.
    struct DragOnly : Component, IDragHandler {
        void OnDrag(PointerEventData&) override { gLog->push_back("List.Drag"); }
    };
    list.AddComponent<DragOnly>();
    GameObject& item = uitest::MakeElement(world, list.transform(), "Item", {0, 0}, {100, 100});
    item.AddComponent<Image>();
    struct PressOnly : Component, IPointerDownHandler, IPointerUpHandler {
        void OnPointerDown(PointerEventData&) override { gLog->push_back("Item.Down"); }
        void OnPointerUp(PointerEventData&) override { gLog->push_back("Item.Up"); }
    };
    item.AddComponent<PressOnly>();

    Down({50, 50});
    // Item ends at y = 100 and has no drag handler, so the drag goes to its parent List.
    MoveTo({50, 150});
    MoveTo({50, 250});
    Up({50, 250});
    Frame();
    // Item.Up comes before the first List.Drag, and the real release at the end does not send it a
    // second time.
    EXPECT_EQ(log, (std::vector<std::string>{"Item.Down", "Item.Up", "List.Drag", "List.Drag"}));
}

TEST_F(EventSystemTest, HandlersDestroyedOrDisabledMidGestureGetNothing) {
    GameObject& go = uitest::MakeElement(world, canvas->transform(), "Gone", {0, 0}, {100, 100});
    go.AddComponent<Image>();
    Recorder& rec = go.AddComponent<Recorder>();
    Down({50, 50});
    MoveTo({50, 90});
    Frame();
    // Disabled in mid-drag: the move and the release that follow must log no Drag, Up or EndDrag.
    rec.SetEnabled(false);
    MoveTo({50, 95});
    Up({50, 95});
    Frame();
    rec.SetEnabled(true);
    // A fresh press is logged again, so the cut-off gesture has left nothing behind that blocks
    // the next one.
    Down({50, 50});
    Frame();
    world.Destroy(go);
    Frame();  // removed at the end of this frame
    MoveTo({70, 70});
    Up({70, 70});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Gone.Down", "Gone.BeginDrag", "Gone.Drag", "Gone.Down"}));
}

TEST_F(EventSystemTest, NonFinitePositionsAreDropped) {
    uitest::MakeImage(world, canvas->transform(), "Panel", {0, 0}, {1080, 1920}).gameObject().AddComponent<Recorder>();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The press itself is dropped here, so the release after it has nothing to end.
    Down({nan, 10});
    Up({nan, 10});
    Down({10, 10});
    // If these moves counted, they would pass the drag threshold and cost the panel its click.
    MoveTo({inf, 10});
    MoveTo({10, -inf});
    Up({10, 10});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"Panel.Down", "Panel.Up", "Panel.Click"}));
}

TEST_F(EventSystemTest, ButtonsClickOnlyWhileInteractableAndTintTheirGraphic) {
    GameObject& go = uitest::MakeElement(world, canvas->transform(), "Buy", {0, 0}, {100, 100});
    Image& img = go.AddComponent<Image>();
    Button& button = go.AddComponent<Button>();
    int clicks = 0, refused = 0;
    button.onClick.AddListener([&] { ++clicks; });
    button.onRefused.AddListener([&] { ++refused; });

    Down({50, 50});
    Frame();
    EXPECT_EQ(img.tint(), button.colors().pressedColor);
    Up({50, 50});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(img.tint(), button.colors().normalColor);

    button.SetInteractable(false);
    // The tint changes at once, without a Frame in between.
    EXPECT_EQ(img.tint(), button.colors().disabledColor);
    EXPECT_EQ(img.color(), Color(1, 1, 1, 1));  // the graphic's own colour is left alone
    Down({50, 50});
    Up({50, 50});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(refused, 1);  // the press on the disabled button is answered, once
    button.Submit();        // a key never reaches a disabled control
    button.SetEnabled(false);
    Down({50, 50});
    Up({50, 50});
    Frame();
    // Checks both steps above: neither Submit on the disabled button nor the click on the
    // switched-off one raised the count past 1.
    EXPECT_EQ(refused, 1);  // nor does a click on a switched-off one
}

TEST_F(EventSystemTest, TogglesFlipOnClickAndReportEveryChange) {
    GameObject& go = uitest::MakeElement(world, canvas->transform(), "Vibration", {0, 0}, {100, 100});
    go.AddComponent<Image>();
    Image& check = uitest::MakeImage(world, go.transform(), "Check", {0, 0}, {50, 50});
    Toggle& toggle = go.AddComponent<Toggle>();
    toggle.SetGraphic(&check);
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

    // The toggle starts switched on, so this is a real change and hides the check mark.
    toggle.SetIsOn(false);  // set by code: reported too
    EXPECT_FALSE(check.enabled());
    toggle.SetIsOn(false);  // no change: not reported
    // Outside the check mark, which ends at 50, so the click lands on the toggle's own image.
    Down({80, 80});
    Up({80, 80});
    Frame();
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.enabled());
    toggle.SetIsOnWithoutNotify(false);
    // Four changes were asked for or clicked, and two are listed: false from the first SetIsOn and
    // true from the click. The repeated false and the silent set leave no entry.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

// A key's press on a focused control does what a click does, and no more.
TEST_F(EventSystemTest, SubmitActsAsAClickOnlyWhileTheControlIsInteractableAndShown) {
    GameObject& b = uitest::MakeElement(world, canvas->transform(), "Play", {0, 0}, {100, 100});
    b.AddComponent<Image>();
    Button& button = b.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    GameObject& t = uitest::MakeElement(world, canvas->transform(), "Sound", {200, 0}, {100, 100});
    t.AddComponent<Image>();
    Toggle& toggle = t.AddComponent<Toggle>();

    // Submit acts within the call, so this test needs neither pointer samples nor a Frame.
    button.Submit();
    toggle.Submit();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(toggle.isOn());
    button.SetInteractable(false);
    toggle.SetInteractable(false);
    button.Submit();
    toggle.Submit();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(toggle.isOn());
    button.SetInteractable(true);
    // The button is interactable again, so only the inactive object can stop this Submit.
    b.SetActive(false);
    button.Submit();
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// On release, removes another object at once: the one the pointer is over.
struct RemoverOnUp : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    Handle<GameObject> victim;
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerClick(PointerEventData&) override { gLog->push_back("Pressed.Click"); }
    void OnPointerUp(PointerEventData&) override {
        // DestroyImmediate removes the object while the release is still being dispatched, whereas
        // Destroy would wait until the end of the frame. Once the victim is gone the handle yields
        // null and a further release does nothing.
        if (GameObject* v = victim.Get()) world().DestroyImmediate(*v);
    }
};

}  // namespace

TEST_F(EventSystemTest, UpHandlerMayRemoveTheObjectUnderThePointer) {
    Image& pressed = uitest::MakeImage(world, canvas->transform(), "Pressed", {0, 0}, {100, 100});
    Image& cover = uitest::MakeImage(world, canvas->transform(), "Cover", {300, 300}, {100, 100});
    cover.gameObject().AddComponent<ClickOnly>();
    pressed.gameObject().AddComponent<RemoverOnUp>().victim = &cover.gameObject();
    const Vector2 onPressed{50, 50}, onCover{350, 350};
    Down(onPressed);
    Frame();
    MoveTo(onCover);
    Up(onCover);
    Frame();  // the release runs over a removed cover without touching it
    // Both objects have click handlers that write to the log, so a click sent to either one would
    // show here.
    EXPECT_TRUE(log.empty());  // released away from the pressed object: no click anywhere
}
