/*
 * Drives a humanoid made by BuildHumanoid through an Animator and checks how ProceduralRig poses
 * it. MakeUnit wires the parts together; each test then sets an animator parameter, runs World
 * frames and reads the local transforms of the legs or the model. A trigger needs two frames to
 * show, because the rig sees it only after the animator has consumed it.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Models.h"
#include "engine/render/ProceduralRig.h"

using namespace engine;

namespace {
struct Unit {
    GameObject* root;
    HumanoidParts parts;
    Animator* animator;
};

Unit MakeUnit(World& world) {
    auto controller = std::make_shared<AnimatorController>(
        "Soldier", std::vector<AnimatorParameter>{{"Speed", AnimatorParameterType::Float, 0.0f},
                                                  {"Attack_0", AnimatorParameterType::Trigger, 0.0f},
                                                  {"Victory", AnimatorParameterType::Trigger, 0.0f}});
    GameObject& root = world.CreateGameObject("Soldier");
    root.transform().SetPosition({2, 0, 5});
    Unit u{&root, BuildHumanoid(root), nullptr};
    u.animator = &root.AddComponent<Animator>(controller);
    root.AddComponent<ProceduralRig>();
    return u;
}
}  // namespace

TEST(ProceduralRig, SpeedSwingsTheLegsInOppositionAndStandingStillDoesNot) {
    World world;
    Unit u = MakeUnit(world);
    for (int i = 0; i < 10; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_NEAR(u.parts.legL->transform().localEulerAngles().x, 0.0f, 1e-3f);

    u.animator->SetFloat("Speed", 1.0f);
    float widest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        world.Frame(1.0f / 60.0f);
        const Quaternion l = u.parts.legL->transform().localRotation();
        const Quaternion r = u.parts.legR->transform().localRotation();
        // Mirror images: the right leg's rotation is the inverse of the left's.
        EXPECT_NEAR(glm::dot(l, glm::inverse(r)), 1.0f, 1e-4f);
        // A swinging leg keeps passing through its rest angle, so the widest angle over the half
        // second is kept instead of the value of one frame.
        widest = std::max(widest, glm::degrees(glm::angle(l)));
    }
    EXPECT_GT(widest, 20.0f);
    EXPECT_EQ(u.root->transform().position(), Vector3(2, 0, 5));  // gameplay's transform never moves
}

TEST(ProceduralRig, AttackRecoilsOnceAndVictoryJumps) {
    World world;
    Unit u = MakeUnit(world);
    world.Frame(1.0f / 60.0f);
    // Read after one frame, so that anything the rig does to an idle model is already part of the
    // baseline.
    const float baseZ = u.parts.model->transform().localPosition().z;
    u.animator->SetTrigger("Attack_0");
    world.Frame(1.0f / 60.0f);  // the animator consumes the trigger after late updates
    world.Frame(1.0f / 60.0f);  // the rig sees it
    EXPECT_LT(u.parts.model->transform().localPosition().z, baseZ - 0.05f);
    // Twenty more frames are a third of a second, enough for the recoil to run out, and the tight
    // tolerance leaves no room for a leftover offset.
    for (int i = 0; i < 20; ++i) world.Frame(1.0f / 60.0f);
    EXPECT_NEAR(u.parts.model->transform().localPosition().z, baseZ, 1e-6f);

    u.animator->SetTrigger("Victory");
    float highest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        world.Frame(1.0f / 60.0f);
        highest = std::max(highest, u.parts.model->transform().localPosition().y);
    }
    EXPECT_GT(highest, 0.3f);
}
