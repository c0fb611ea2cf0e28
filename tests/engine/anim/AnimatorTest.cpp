// Animator parameters, trigger consumption, controller replacement and the
// inverse-kinematics pass, driven through real frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

using P = AnimatorParameterType;

// Defaults are given as floats whatever the type: 1.0 reads back as true for the bool and 3.0 as 3
// for the integer. The base layer never asks for IK, so callbacks come for layers 1 and 2, or for
// none when the argument is false.
std::shared_ptr<const AnimatorController> UnitController(bool ik = true) {
    return std::make_shared<AnimatorController>(
        "Unit",
        std::vector<AnimatorParameter>{{"Speed", P::Float, 0.5f},
                                       {"Offset", P::Float, 0.0f},
                                       {"Taken", P::Bool, 1.0f},
                                       {"Kind", P::Int, 3.0f},
                                       {"Attack_0", P::Trigger},
                                       {"Attack_1", P::Trigger},
                                       {"Victory", P::Trigger}},
        std::vector<AnimatorControllerLayer>{{"Base", false}, {"Arms", ik}, {"Hands", ik}});
}

// Records the order of its callbacks as text. The trace pointer has to be set before the first
// frame, because both callbacks write through it.
struct Hand : Component, AnimatorIKReceiver {
    std::vector<std::string>* trace = nullptr;
    Vector3 grip{1.0f, 2.0f, 3.0f};
    void OnAnimatorIK(int layer) override {
        trace->push_back("ik" + std::to_string(layer));
        Animator* a = GetComponent<Animator>();
        // Goals are set again on every call, since each evaluation starts them from weight 0.
        a->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
        a->SetIKRotationWeight(AvatarIKGoal::LeftHand, 3.0f);  // clamped
        a->SetIKPosition(AvatarIKGoal::LeftHand, grip);
        a->SetIKRotation(AvatarIKGoal::LeftHand, EulerDegrees({0.0f, 90.0f, 0.0f}));
    }
    // Setting a trigger this late shows where evaluation falls in the frame: it can fire in the
    // same frame only if the animator runs after LateUpdate.
    void LateUpdate() override {
        trace->push_back("late");
        GetComponent<Animator>()->SetTrigger("Victory");  // consumed by this frame's evaluation
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    // Members are built in this order and each uses the one before it, so the world has to stay
    // first; it is also the last destroyed.
    World world;
    GameObject& go = world.CreateGameObject("unit");
    Animator& animator = go.AddComponent<Animator>(UnitController());
};

}  // namespace

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepWhatIsSet) {
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
    EXPECT_TRUE(animator.GetBool("Taken"));
    EXPECT_EQ(animator.GetInteger("Kind"), 3);
    EXPECT_FALSE(animator.IsTriggerSet("Victory"));
    animator.SetFloat("Speed", 2.0f);
    animator.SetBool("Taken", false);
    animator.SetInteger("Kind", -7);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.0f);
    EXPECT_FALSE(animator.GetBool("Taken"));
    EXPECT_EQ(animator.GetInteger("Kind"), -7);
    EXPECT_TRUE(animator.HasParameter("Kind", P::Int));
    // A lookup matches on name and type together, so the right name with the wrong type counts as
    // absent.
    EXPECT_FALSE(animator.HasParameter("Kind", P::Float));
}

// Six rejected writes and one rejected read leave two lines, one for each offending name. A
// rejected write changes nothing, and a rejected read gives 0.
TEST_F(AnimatorTest, UndeclaredOrMistypedParametersWarnOnceAndAreIgnored) {
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        animator.SetFloat("speed", 1.0f);  // names are case-sensitive
        animator.SetFloat("Taken", 1.0f);  // a bool
    }
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 0.5f);
    EXPECT_TRUE(animator.GetBool("Taken"));
    EXPECT_EQ(animator.GetFloat("Taken"), 0.0f);  // same name: no second warning
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "Animator on 'unit': parameter 'speed' does not exist");
    EXPECT_EQ(log.Lines()[1].text, "Animator on 'unit': parameter 'Taken' is not a float");

    log.Clear();
    // Without a controller the warning is given once for the animator, not once per name: two
    // names and three calls, then a frame, add a single line.
    Animator& bare = world.CreateGameObject("bare").AddComponent<Animator>();
    bare.SetTrigger("Victory");
    bare.SetFloat("Speed", 1.0f);
    EXPECT_FALSE(bare.IsTriggerSet("Victory"));
    world.Frame(0.02f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AnimatorTest, TriggersStayUntilTheEvaluationConsumesThem) {
    // Attack_1 is set first although the controller declares Attack_0 first, so the expected list
    // tells the order of setting from the order of declaration.
    animator.SetTrigger("Attack_1");
    animator.SetTrigger("Attack_0");
    animator.SetTrigger("Attack_1");  // already set: keeps its place
    EXPECT_TRUE(animator.IsTriggerSet("Attack_1"));
    world.Frame(0.02f);
    EXPECT_EQ(animator.FiredTriggers(), (std::vector<std::string>{"Attack_1", "Attack_0"}));
    EXPECT_FALSE(animator.IsTriggerSet("Attack_0"));
    world.Frame(0.02f);
    // The fired list describes the latest evaluation alone; a frame with nothing set empties it.
    EXPECT_TRUE(animator.FiredTriggers().empty());

    animator.SetTrigger("Victory");
    // A trigger withdrawn before the evaluation leaves no mark in the fired list.
    animator.ResetTrigger("Victory");
    world.Frame(0.02f);
    EXPECT_TRUE(animator.FiredTriggers().empty());

    animator.SetEnabled(false);  // a disabled animator does not evaluate: the trigger waits
    animator.SetTrigger("Victory");
    world.Frame(0.02f);
    EXPECT_TRUE(animator.IsTriggerSet("Victory"));
    animator.SetEnabled(true);
    world.Frame(0.02f);
    EXPECT_EQ(animator.FiredTriggers(), (std::vector<std::string>{"Victory"}));
    // Five frames have run, and the one with the animator disabled does not count.
    EXPECT_EQ(animator.EvaluationCount(), 4);
}

// A value survives the change when the new controller has a parameter of the same name and type:
// Speed stays 4 rather than taking the new default of 9. Taken turns from bool to integer and so
// starts at 5. A trigger still pending carries over and fires under the new controller.
TEST_F(AnimatorTest, ReplacingTheControllerKeepsMatchingValues) {
    animator.SetFloat("Speed", 4.0f);
    animator.SetBool("Taken", false);
    animator.SetTrigger("Attack_0");
    Resources::Register<AnimatorController>(
        "Animators/Zombie_2",
        std::make_shared<AnimatorController>(
            "Zombie_2", std::vector<AnimatorParameter>{{"Speed", P::Float, 9.0f},
                                                       {"Taken", P::Int, 5.0f},  // other type: default
                                                       {"Attack_0", P::Trigger},
                                                       {"Roar", P::Trigger}}));
    animator.SetRuntimeAnimatorController(Resources::Load<AnimatorController>("Animators/Zombie_2"));
    // The registry is shared by the whole process, so removing the entry also keeps it out of
    // later tests.
    Resources::Unregister("Animators/Zombie_2");
    EXPECT_EQ(animator.runtimeAnimatorController()->name(), "Zombie_2");
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 4.0f);
    EXPECT_EQ(animator.GetInteger("Taken"), 5);
    EXPECT_TRUE(animator.IsTriggerSet("Attack_0"));
    EXPECT_FALSE(animator.HasParameter("Victory", P::Trigger));
    world.Frame(0.02f);  // the controller is held by the animator after the resource is gone
    EXPECT_EQ(animator.FiredTriggers(), (std::vector<std::string>{"Attack_0"}));
}

// A slot turns a name and type into an index for the controller the animator has at that moment,
// or -1 if there is no match. Unlike access by name, a miss here logs nothing, which the empty log
// confirms.
TEST_F(AnimatorTest, SlotsFollowTheControllerAndTheType) {
    AnimatorParameterSlot speed{"Speed", P::Float}, taken{"Taken", P::Float}, roar{"Roar", P::Trigger};
    LogCapture log;
    const int s = speed.In(animator);
    ASSERT_GE(s, 0);
    animator.SetFloat(s, 3.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 3.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat(s), 3.0f);
    EXPECT_EQ(taken.In(animator), -1);  // a bool, not a float
    EXPECT_EQ(roar.In(animator), -1);
    // A slot of another type, or out of range, reads 0 and takes nothing.
    const int kind = animator.ParameterIndex("Kind", P::Int);
    // The index is valid but belongs to an integer, so the float setter must leave the 3 alone.
    animator.SetFloat(kind, 9.0f);
    EXPECT_EQ(animator.GetFloat(kind), 0.0f);
    EXPECT_EQ(animator.GetInteger("Kind"), 3);
    animator.SetFloat(99, 1.0f);
    EXPECT_EQ(animator.GetFloat(-1), 0.0f);
    EXPECT_TRUE(log.Lines().empty());

    // Another controller with its parameters in another order: the slots move.
    animator.SetRuntimeAnimatorController(std::make_shared<AnimatorController>(
        "Other", std::vector<AnimatorParameter>{{"Roar", P::Trigger}, {"Taken", P::Float}, {"Speed", P::Float}}));
    // Speed was declared first and is now third. An index kept from before the change would point
    // at another parameter, so callers ask the slot again instead of storing its answer.
    EXPECT_NE(speed.In(animator), s);
    // The value set under the old controller has moved along with its name.
    EXPECT_FLOAT_EQ(animator.GetFloat(speed.In(animator)), 3.0f);
    // This slot found nothing earlier because Taken was a bool; the miss must not be remembered
    // once the controller changes.
    EXPECT_GE(taken.In(animator), 0);
    EXPECT_EQ(roar.In(animator), 0);
    // With no controller at all, a slot that used to resolve goes back to -1.
    animator.SetRuntimeAnimatorController(nullptr);
    EXPECT_EQ(speed.In(animator), -1);
}

TEST_F(AnimatorTest, IKPassRunsPerLayerAfterLateUpdatesAndGoalsLastOneEvaluation) {
    std::vector<std::string> trace;
    Hand& hand = go.AddComponent<Hand>();
    hand.trace = &trace;
    world.Frame(0.02f);
    // LateUpdate comes first, then one call for each layer that wants IK, in layer order; layer 0
    // gets none.
    EXPECT_EQ(trace, (std::vector<std::string>{"late", "ik1", "ik2"}));
    EXPECT_EQ(animator.FiredTriggers(), (std::vector<std::string>{"Victory"}));
    EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    // The receiver asked for 3, and the stored weight is held to 1.
    EXPECT_EQ(animator.GetIKRotationWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_NEAR(animator.GetIKRotation(AvatarIKGoal::LeftHand).y, EulerDegrees({0.0f, 90.0f, 0.0f}).y, 1e-6f);
    // A goal that no receiver touched stays at weight 0, so it has no pull on the pose.
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);

    // Outside the pass the setters are ignored (one warning).
    LogCapture log;
    // The position from the last pass must survive this call. The second setter is refused as well
    // but adds no line of its own.
    animator.SetIKPosition(AvatarIKGoal::LeftHand, Vector3(9.0f));
    animator.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
    EXPECT_EQ(animator.GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(log.Lines().size(), 1u);

    // A receiver that stops placing the goal leaves it at weight 0 next frame.
    hand.SetEnabled(false);
    trace.clear();
    world.Frame(0.02f);
    // Disabling the component stops its IK callback as well as its LateUpdate.
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);

    // No layer asks for IK: no callbacks.
    hand.SetEnabled(true);
    // The receiver is enabled again, so the lone "late" entry shows that the missing callbacks
    // come from the layers and not from the component.
    animator.SetRuntimeAnimatorController(UnitController(false));
    trace.clear();
    world.Frame(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"late"}));
}

// The receivers are remembered between evaluations: ones added or removed
// later must be heard, or no longer, from the next pass on.
TEST_F(AnimatorTest, ReceiversAddedOrRemovedLaterAreSeen) {
    std::vector<std::string> trace;
    Hand& first = go.AddComponent<Hand>();
    first.trace = &trace;
    world.Frame(0.02f);
    // A separate list tells the two receivers' calls apart, as both write the same words.
    std::vector<std::string> second;
    Hand& added = go.AddComponent<Hand>();
    added.trace = &second;
    trace.clear();
    world.Frame(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"late", "ik1", "ik2"}));
    EXPECT_EQ(second, (std::vector<std::string>{"late", "ik1", "ik2"}));
    // The component still exists until the frame ends and may write to its list, so both lists are
    // cleared after that frame and not before it. The reference must not be used from then on.
    world.Destroy(first);
    world.Frame(0.02f);  // removed at the end of this frame
    trace.clear();
    second.clear();
    world.Frame(0.02f);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"late", "ik1", "ik2"}));
}

TEST(AnimatorIK, ReceiverMayRemoveTheAnimatorsObjectAtOnce) {
    // Destroys its own object from inside the callback, so the count is raised first and no member
    // is touched after the call.
    struct Remover : Component, AnimatorIKReceiver {
        int calls = 0;
        void OnAnimatorIK(int) override {
            ++calls;
            world().DestroyImmediate(gameObject());
        }
    };
    World world;
    GameObject& unit = world.CreateGameObject("unit");
    unit.AddComponent<Animator>(UnitController());
    unit.AddComponent<Remover>();
    world.Frame(0.02f);  // two IK layers: the first pass removes everything
    // The pass for the second IK layer must notice that animator and receiver are gone instead of
    // calling into them.
    EXPECT_TRUE(world.Objects().empty());
    world.Frame(0.02f);
    // The system has to drop the removed animator from its own list too, or this second frame
    // would evaluate a dead one.
    EXPECT_EQ(world.GetSystem<AnimatorSystem>().Count(), 0);
}
