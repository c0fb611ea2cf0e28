#pragma once
// Simple procedural animation of a composed humanoid (Models.h) from its
// animator's parameters: legs and arms swing with "Speed", an "Attack_0" or
// "Attack_1" trigger kicks the model back in a short recoil, "Victory"
// makes it jump for joy from then on (turning its body to the main camera
// when victoryFacesCamera is set). "AnimationSpeed" scales the pace and
// "Offset" shifts the phase, so a crowd does not move in step.
//
// It poses only the model's own parts (the "Model" child and its limb
// pivots) in the late update, so nothing that gameplay reads (the unit's
// transform, colliders, muzzles outside "Model") ever moves.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class ProceduralRig : public Component {
public:
    float strideDegrees = 35.0f;     // leg swing at full speed
    float stepsPerSecond = 2.2f;     // stride cycles per second at full speed
    float armsForwardDegrees = -70.0f;  // arms holding a rifle
    float recoilDistance = 0.12f;
    float recoilTime = 0.12f;
    float jumpHeight = 0.45f;
    // After "Victory", the model turns about the up axis to face the main
    // camera, at most this fast (degrees per second); the unit keeps its heading.
    bool victoryFacesCamera = false;
    float victoryTurnSpeed = 540.0f;

    void Start() override;
    void LateUpdate() override;

    float phase() const { return phase_; }
    bool celebrating() const { return victory_; }
    float recoilLeft() const { return recoil_; }

private:
    Animator* FindAnimator() const;
    float Read(AnimatorParameterSlot& slot, const Animator& a, float fallback);
    void TurnToCamera(Transform& model, float dt);

    Handle<GameObject> model_, legL_, legR_, armL_, armR_;
    mutable Handle<Animator> animator_;
    AnimatorParameterSlot speedSlot_{"Speed", AnimatorParameterType::Float};
    AnimatorParameterSlot paceSlot_{"AnimationSpeed", AnimatorParameterType::Float};
    AnimatorParameterSlot offsetSlot_{"Offset", AnimatorParameterType::Float};
    Vector3 modelBase_{0.0f};
    float phase_ = 0.0f;
    float recoil_ = 0.0f;
    float jump_ = 0.0f;
    float turn_ = 0.0f;  // the model's yaw on the unit, degrees
    bool victory_ = false;
};

}  // namespace engine
