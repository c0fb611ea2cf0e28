// The tutorial overlay's steps and the 5-second merge loop of step 1.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/RawImage.h"
#include "game/ui/Tutorial.h"

using namespace engine;
using Harrowmere::Tutorial;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so phase boundaries fall on frames

// Builds the overlay by hand: the holder contains the mask and the window, and the window contains
// the pictures. The references are set and the three panels hidden before the first frame, so each
// test starts from a closed overlay.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& root = world.CreateGameObject("Tutorial");
        tutorial = &root.AddComponent<Tutorial>();
        holder = &world.CreateGameObject("Group", &root.transform());
        mask = &world.CreateGameObject("Mask", &holder->transform());
        window = &world.CreateGameObject("Window", &holder->transform());
        left = &world.CreateGameObject("Left", &window->transform());
        right = &world.CreateGameObject("Right", &window->transform());
        right->transform().SetLocalPosition({130, 0, 0});
        merged = &world.CreateGameObject("New", &window->transform());
        promoted = &world.CreateGameObject("Promoted", &window->transform()).AddComponent<ui::RawImage>();
        tutorial->groupHolder = holder;
        tutorial->mask = mask;
        tutorial->window = window;
        tutorial->leftUnit = left;
        tutorial->rightUnit = right;
        tutorial->newUnit = merged;
        tutorial->promoted = promoted;
        holder->SetActive(false);
        mask->SetActive(false);
        window->SetActive(false);
        world.Frame(kDt);
    }
    // Turns seconds into whole frames. Adding 0.5 before the cast rounds to the nearest count, so
    // a quotient just under a whole number doesn't lose a frame; 1.5 s gives 12 frames.
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) world.Frame(kDt);
    }
    float LeftX() const { return left->transform().localPosition().x; }
    bool PromotedShown() const { return promoted->gameObject().activeSelf(); }

    World world;
    Tutorial* tutorial = nullptr;
    GameObject *holder = nullptr, *mask = nullptr, *window = nullptr;
    GameObject *left = nullptr, *right = nullptr, *merged = nullptr;
    ui::RawImage* promoted = nullptr;
};

// The arguments are the level index, the number of soldiers bought and whether one can be bought
// now. Only index 1 with no purchase and a possible one passes; each other row breaks a single
// condition.
TEST(TutorialRule, PlaysOnTheSecondLevelOnlyBeforeAnyPurchaseAndWhenOneCanBeMade) {
    EXPECT_FALSE(Tutorial::ShouldPlay(0, 0, true));
    EXPECT_TRUE(Tutorial::ShouldPlay(1, 0, true));
    EXPECT_FALSE(Tutorial::ShouldPlay(1, 1, true));
    EXPECT_FALSE(Tutorial::ShouldPlay(2, 0, true));
    // Its step waits for a purchase: one the player cannot make would be a dead end.
    EXPECT_FALSE(Tutorial::ShouldPlay(1, 0, false));
}

// Play opens step 0 with the mask and no tween, and the loop exists only during step 1. The second
// NextStep closes the overlay and puts the step back to 0, ready for another Play.
TEST_F(TutorialTest, StepsShowTheMaskThenTheWindowThenClose) {
    tutorial->Play();
    EXPECT_TRUE(tutorial->IsPlaying());
    EXPECT_TRUE(holder->activeSelf());
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(tutorial->Animation().IsActive());

    tutorial->NextStep();
    EXPECT_EQ(tutorial->Step(), 1);
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(tutorial->Animation().IsActive());

    tutorial->NextStep();
    EXPECT_FALSE(tutorial->IsPlaying());
    EXPECT_EQ(tutorial->Step(), 0);
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(tutorial->Animation().IsActive());
}

// The waits in one pass add up to the loop's length, 0.5 + 1.5 + 1.5 + 1.0 + 0.5 = 5.0 s or 40
// frames, so the second pass is checked at the same phases as the first. Changing one wait means
// adjusting another.
TEST_F(TutorialTest, MergeLoopRepeatsEveryFiveSeconds) {
    tutorial->Play();
    tutorial->NextStep();
    for (int pass = 0; pass < 2; ++pass) {
        RunFor(0.5f);  // still
        EXPECT_TRUE(left->activeSelf());
        EXPECT_TRUE(right->activeSelf());
        EXPECT_FALSE(merged->activeSelf());
        EXPECT_FALSE(PromotedShown());
        EXPECT_EQ(LeftX(), 0.0f) << pass;  // each pass slides from where it first stood
        EXPECT_EQ(promoted->transform().localPosition().y, Tutorial::PromotedFromY);
        EXPECT_EQ(promoted->color().a, 1.0f);

        RunFor(1.5f);  // 2.0: half way through the slide
        EXPECT_GT(LeftX(), 0.0f);
        EXPECT_LT(LeftX(), Tutorial::SlideToX);

        RunFor(1.5f);  // 3.5: merged, the picture rising and fading
        EXPECT_EQ(LeftX(), Tutorial::SlideToX);
        EXPECT_FALSE(left->activeSelf());
        EXPECT_FALSE(right->activeSelf());
        EXPECT_TRUE(merged->activeSelf());
        EXPECT_TRUE(PromotedShown());
        const float y = promoted->transform().localPosition().y;
        EXPECT_GT(y, Tutorial::PromotedFromY);
        EXPECT_LT(y, Tutorial::PromotedToY);
        EXPECT_LT(promoted->color().a, 1.0f);

        RunFor(1.0f);  // 4.5: the picture has arrived and faded out
        EXPECT_EQ(promoted->transform().localPosition().y, Tutorial::PromotedToY);
        EXPECT_EQ(promoted->color().a, 0.0f);
        RunFor(0.5f);  // 5.0: the next pass begins
    }
}

// The 3 s after closing would carry a live loop from 2.0 s past the merge, which would hide the
// left picture and show the merged one. activeSelf reads an object's own flag, so these checks
// still work under the hidden holder.
TEST_F(TutorialTest, LeavingStepOneFreezesThePicturesWhereTheyAre) {
    tutorial->Play();
    tutorial->NextStep();
    RunFor(2.0f);
    const float there = LeftX();
    tutorial->NextStep();
    RunFor(3.0f);
    EXPECT_EQ(LeftX(), there);  // killed, not completed
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(merged->activeSelf());
}

// The first loop is 1.5 s old when Play runs again. If Play left it alive, the new step 1 would
// bring the active tween count to 2.
TEST_F(TutorialTest, PlayingAgainFromStepOneLeavesOneLoop) {
    tutorial->Play();
    tutorial->NextStep();
    RunFor(1.5f);
    tutorial->Play();  // the screens reopen the start screen mid-tutorial
    EXPECT_TRUE(mask->activeSelf());
    EXPECT_FALSE(window->activeSelf());
    EXPECT_FALSE(tutorial->Animation().IsActive());
    tutorial->NextStep();
    RunFor(0.5f);
    EXPECT_TRUE(tutorial->Animation().IsActive());
    EXPECT_EQ(world.GetSystem<tween::TweenSystem>().ActiveCount(), 1);
}

}  // namespace
