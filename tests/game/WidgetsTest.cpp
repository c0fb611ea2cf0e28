// The small interface widgets: coin counter, colour followers, blinker,
// hint hand and the inverted mask image.
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/ui/Blinking.h"
#include "game/ui/CoinsHolder.h"
#include "game/ui/ColorLookUp.h"
#include "game/ui/HandTween.h"
#include "game/ui/InvertedMaskImage.h"
#include "game/ui/ShadowEffect.h"
#include "kit/progress/GameController.h"

using namespace engine;
using namespace Harrowmere;
using Oskvane::GameKit::GameController;

namespace {

// Runs each widget in a small World and checks what it leaves on its neighbours after a number of
// frames. The coin counter has this fixture because it listens to GameController's static event,
// which is reset before and after each test; the tests below it build their own World. Most inputs
// are set before the first frame, since several widgets take their starting state then. Time moves
// only through world.Frame, so the expected values follow from the frame lengths.
class CoinsHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameController::ResetForTests();
        GameObject& go = world.CreateGameObject("Coins");
        label = &world.CreateGameObject("Label", &go.transform()).AddComponent<ui::Text>();
        holder = &go.AddComponent<CoinsHolder>();
        // Linked before a frame has run, so the counter has its label when it first shows the
        // balance.
        holder->coinsText = label;
    }
    void TearDown() override { GameController::ResetForTests(); }
    float Scale() const { return holder->transform().localScale().x; }
    // Largest scale seen over `seconds` of frames.
    float PeakScale(float seconds) {
        // Starts from the present scale, so a counter that is already enlarged shows up even if it
        // only shrinks afterwards.
        float peak = Scale();
        for (float t = 0.0f; t < seconds; t += 0.02f) {
            world.Frame(0.02f);
            peak = std::max(peak, Scale());
        }
        return peak;
    }
    World world;
    ui::Text* label = nullptr;
    CoinsHolder* holder = nullptr;
};

TEST_F(CoinsHolderTest, StartShowsTheBalanceWithoutAPunchLaterChangesPunch) {
    // A peak of exactly 1 over half a second means that no punch was played for the opening
    // balance.
    EXPECT_EQ(PeakScale(0.5f), 1.0f);
    EXPECT_EQ(label->text(), "0");

    // The event is raised directly with the new balance and the change; GameController's own
    // balance is not touched.
    GameController::onCoinsChanged.Invoke(120, 120);
    EXPECT_EQ(label->text(), "120");  // at once: no counting up
    EXPECT_GT(PeakScale(0.4f), 1.05f);
    EXPECT_EQ(Scale(), 1.0f);  // the punch ends where it began

    // A change mid-punch starts again from full size.
    GameController::onCoinsChanged.Invoke(150, 30);
    // Stops 0.1 s into the punch, so the next change arrives while it is still running.
    PeakScale(0.1f);
    GameController::onCoinsChanged.Invoke(140, -10);
    // No frame has run since the event, so the handler itself must restore full size. If the new
    // punch began from an enlarged scale, it would also end there and the counter would grow with
    // each quick change.
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_EQ(label->text(), "140");
    PeakScale(0.4f);
    EXPECT_EQ(Scale(), 1.0f);

    // A change of 0 only sets the text; a disabled counter hears nothing.
    GameController::onCoinsChanged.Invoke(140, 0);
    EXPECT_EQ(PeakScale(0.3f), 1.0f);
    holder->SetEnabled(false);
    GameController::onCoinsChanged.Invoke(999, 859);
    EXPECT_EQ(label->text(), "140");
}

// One source colour and one target colour with the expected result. The interactable flag matters
// only when the button is followed, that is, when useGraphic is false.
struct LookCase {
    const char* name;
    bool useGraphic;
    Color followed;    // lookGraphic's colour, or the button's disabled tint
    bool interactable;
    bool lookValue, lookAlpha;
    Color target;      // the target's own colour at start
    Color expected;
};

TEST(ColorLookUpRule, TintsTheTargetAfterTheFollowedColour) {
    const Color white(1, 1, 1, 1);
    // Brightness is the largest channel: the followed {0.2, 0.8, 0.4} has 0.8, so a target of {1,
    // 0.5, 0} becomes {0.8, 0.4, 0}, with its channel ratios kept. Alpha is copied over only when
    // lookAlpha is set.
    const LookCase cases[] = {
        {"disabled button dims a white label", false, {0.5f, 0.5f, 0.5f, 1}, false, true, false, white,
         {0.5f, 0.5f, 0.5f, 1}},
        {"interactable button: normal tint", false, {0.5f, 0.5f, 0.5f, 1}, true, true, false, white, white},
        {"brightness keeps the target's hue", true, {0.2f, 0.8f, 0.4f, 0.3f}, true, true, false,
         {1, 0.5f, 0, 0.9f}, {0.8f, 0.4f, 0, 0.9f}},
        {"alpha followed", true, {0.2f, 0.8f, 0.4f, 0.3f}, true, true, true, {1, 0.5f, 0, 0.9f},
         {0.8f, 0.4f, 0, 0.3f}},
        {"neither brightness nor alpha", true, {0.2f, 0.8f, 0.4f, 0.3f}, true, false, false, {1, 0.5f, 0, 0.9f},
         {1, 0.5f, 0, 0.9f}},
    };
    for (const LookCase& c : cases) {
        World world;
        GameObject& go = world.CreateGameObject("Label");
        auto& target = go.AddComponent<ui::Image>();
        target.SetColor(c.target);
        auto& follower = go.AddComponent<ColorLookUp>();
        follower.targetGraphic = &target;
        follower.lookValue = c.lookValue;
        follower.lookAlpha = c.lookAlpha;
        GameObject& src = world.CreateGameObject("Source");
        auto& graphic = src.AddComponent<ui::Image>();
        auto& button = src.AddComponent<ui::Button>();
        if (c.useGraphic) {
            graphic.SetColor(c.followed);
            follower.lookGraphic = &graphic;
            follower.lookButton = &button;  // the graphic takes precedence
        } else {
            ui::ColorBlock colors;
            colors.disabledColor = c.followed;
            button.SetColors(colors);
            button.SetInteractable(c.interactable);
            follower.lookButton = &button;
        }
        world.Frame(0.02f);
        const Color got = target.color();
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.name;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.name;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.name;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.name;
    }
}

TEST(ColorLookUpRule, WritesOnlyWhenTheFollowedColourChanges) {
    World world;
    auto& target = world.CreateGameObject("Label").AddComponent<ui::Image>();
    auto& button = world.CreateGameObject("Button").AddComponent<ui::Button>();
    auto& follower = target.gameObject().AddComponent<ColorLookUp>();
    follower.targetGraphic = &target;
    follower.lookButton = &button;
    world.Frame(0.02f);
    // The follower has no new source colour to react to, so this recolour must survive the next
    // two frames.
    target.SetColor({0, 1, 0, 1});  // recoloured by other code
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(target.color(), Color(0, 1, 0, 1));
    // The new tint is applied to the white the label had at the start. Applied to the green set
    // above, red would come out as 0 instead of 0.784.
    button.SetInteractable(false);  // default disabled tint 0.784
    world.Frame(0.02f);
    EXPECT_NEAR(target.color().r, 0.784f, 1e-6f);  // from the start colour, not the recolour
    EXPECT_NEAR(target.color().g, 0.784f, 1e-6f);

    // Nothing to follow: the target is left alone.
    follower.lookButton.Reset();
    target.SetColor({0, 0, 1, 1});
    world.Frame(0.02f);
    EXPECT_EQ(target.color(), Color(0, 0, 1, 1));
}

TEST(ShadowEffectRule, ShadowFollowsTheGraphicTimesTheMultiplierOnChange) {
    World world;
    GameObject& go = world.CreateGameObject("Title");
    auto& graphic = go.AddComponent<ui::Text>();
    auto& shadow = go.AddComponent<ui::Shadow>();
    auto& effect = go.AddComponent<ShadowEffect>();
    effect.graphic = &graphic;
    effect.shadow = &shadow;
    effect.multiplier = Color(0.5f, 0.5f, 0.5f, 0.8f);
    const Color authored = shadow.effectColor();

    // A graphic in this colour from the start doesn't count as a change, so the shadow keeps the
    // colour it was given.
    graphic.SetColor({0, 0, 0, 0});  // starts fully transparent black
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(shadow.effectColor(), authored);

    graphic.SetColor({1, 0.5f, 0, 1});
    world.Frame(0.02f);
    // Each channel is multiplied separately: 1 * 0.5, 0.5 * 0.5, 0 * 0.5 and, for alpha, 1 * 0.8.
    EXPECT_EQ(shadow.effectColor(), Color(0.5f, 0.25f, 0, 0.8f));
    shadow.SetEffectColor({1, 1, 1, 1});  // unchanged source: left alone
    world.Frame(0.02f);
    EXPECT_EQ(shadow.effectColor(), Color(1, 1, 1, 1));
}

TEST(BlinkingRule, OnForTheMiddleHalfOfEachSecond) {
    // Only the fraction of the second counts, and it is on from 0.25 to about 0.75: 12.3 has the
    // fraction 0.3 and is on, 12.2 is off. The cases sit on either side of 0.75, where float
    // rounding could tip the result.
    struct Case {
        float time;
        bool on;
    } cases[] = {{0.0f, false}, {0.1f, false}, {0.25f, true}, {0.5f, true}, {0.74f, true},
                 {0.76f, false}, {0.9f, false}, {1.5f, true}, {12.3f, true}, {12.2f, false}};
    for (const Case& c : cases) EXPECT_EQ(Blinking::IsOnAt(c.time), c.on) << c.time;

    World world;
    GameObject& go = world.CreateGameObject("Marker");
    auto& icon = go.AddComponent<ui::Image>();
    go.AddComponent<Blinking>().behaviour = &icon;
    // The rule is now checked through the component, which switches the image's enabled flag: 0.1
    // s is off, 0.5 s on and 0.9 s off again.
    world.Frame(0.1f);
    EXPECT_FALSE(icon.enabled());
    for (int i = 0; i < 4; ++i) world.Frame(0.1f);  // 0.5 s
    EXPECT_TRUE(icon.enabled());
    for (int i = 0; i < 4; ++i) world.Frame(0.1f);  // 0.9 s
    EXPECT_FALSE(icon.enabled());
}

TEST(HandTweenRule, SwingsOnRealTimeWhileThePauseHoldsTheGame) {
    World world;
    GameObject& hand = world.CreateGameObject("Hand");
    hand.AddComponent<Drumlisk::HandTween>();
    // At scale 0 the game clock stands still, so the movement can only come from unscaled time.
    Time::SetTimeScale(0.0f);
    // The hand moves evenly between 80 and -80 at 160 units a second, or 40 per frame of 0.25 s,
    // and is back at the centre after 2 s.
    const float expected[] = {40, 80, 40, 0, -40, -80, -40, 0, 40};  // every 0.25 s
    for (float x : expected) {
        world.Frame(0.25f);
        EXPECT_NEAR(hand.transform().localPosition().x, x, 1e-3f) << Time::unscaledTime();
    }
    EXPECT_EQ(Time::time(), 0.0f);
}

TEST(InvertedMaskImageRule, DrawsAndTakesThePointerOnlyOutsideItsMask) {
    World world;
    Input::Reset();
    Input::SetScreenSize({1080, 1920});
    GameObject& canvasGo = world.CreateGameObject("Canvas");
    canvasGo.AddComponent<ui::RectTransform>();
    canvasGo.AddComponent<ui::Canvas>();
    auto place = [&](GameObject& go, Vector2 min, Vector2 size) {
        auto& rt = go.AddComponent<ui::RectTransform>();
        // With anchors and pivot in the lower left corner, the anchored position is the
        // rectangle's own lower left corner measured from that of its parent.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(min);
    };
    GameObject& button = world.CreateGameObject("BuyButton", &canvasGo.transform());
    place(button, {400, 400}, {200, 200});
    button.AddComponent<ui::Image>();
    GameObject& hole = world.CreateGameObject("Hole", &canvasGo.transform());
    place(hole, {400, 400}, {200, 200});
    // The hole lies over the button in the same place, so its image must not take the pointer
    // itself.
    hole.AddComponent<ui::Image>().SetRaycastTarget(false);
    hole.AddComponent<ui::Mask>().SetShowMaskGraphic(false);
    GameObject& shade = world.CreateGameObject("Shade", &hole.transform());
    // The offset cancels the hole's position: 400 - 400 = 0, so the shade starts at the screen
    // corner and covers all of 1080 x 1920.
    place(shade, {-400, -400}, {1080, 1920});
    auto& inverted = shade.AddComponent<InvertedMaskImage>();
    // An ordinary image under the same mask, to compare the inverted one against.
    auto& plain = world.CreateGameObject("Plain", &hole.transform()).AddComponent<ui::Image>();

    EXPECT_EQ(inverted.materialForRendering().GetInt(ui::Material::kStencilComp),
              static_cast<int>(ui::CompareFunction::NotEqual));
    EXPECT_EQ(plain.materialForRendering().GetInt(ui::Material::kStencilComp),
              static_cast<int>(ui::CompareFunction::Equal));
    // Both test against the same stencil value; only the comparison is reversed, so one draws
    // exactly where the other doesn't.
    EXPECT_EQ(inverted.materialForRendering().GetInt(ui::Material::kStencil),
              plain.materialForRendering().GetInt(ui::Material::kStencil));
    // The reversed comparison belongs to the material used for rendering. Writing it into the
    // image's own material would also affect other graphics that share it.
    EXPECT_FALSE(inverted.material().HasInt(ui::Material::kStencilComp));  // its own material is untouched

    auto& events = world.GetSystem<ui::EventSystem>();
    // (500, 500) is inside the hole, which spans 400 to 600 both ways. The shade's rectangle
    // covers this point too, so it has to decline the pointer for the button below to be found.
    EXPECT_EQ(events.Raycast({500, 500}).gameObject.Get(), &button);  // through the cut-out
    EXPECT_EQ(events.Raycast({100, 100}).gameObject.Get(), &shade);   // the shade blocks the rest
}

}  // namespace
