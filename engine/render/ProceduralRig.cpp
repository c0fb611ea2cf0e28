/*
 * Poses a humanoid model each frame from animator parameters. Start looks up the model and its
 * limb pivots and records the model's rest position. LateUpdate then reads the parameters through
 * FindAnimator and Read, moves the stride, recoil and jump timers on, and writes the limb
 * rotations and the model's position. Offsets are added to the recorded rest position, so they do
 * not pile up from frame to frame.
 */
#include "engine/render/ProceduralRig.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float kTwoPi = 6.2831853f;

// a - b wrapped into (-180, 180].
float AngleBetween(float a, float b) {
    // 350 against 10 gives 340, then -20: the short way round.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

GameObject* Child(Transform& root, std::string_view path) {
    Transform* t = root.Find(path);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

float ProceduralRig::Read(AnimatorParameterSlot& slot, const Animator& a, float fallback) {
    const int i = slot.In(a);
    return i >= 0 ? a.GetFloat(i) : fallback;
}

Animator* ProceduralRig::FindAnimator() const {
    // Looked up again only while there is none: a crowd of rigs would
    // otherwise pay a component search each frame.
    if (Animator* cached = animator_.Get()) return cached;
    Animator* a = GetComponent<Animator>();
    if (!a) a = gameObject().GetComponentInParent<Animator>();
    animator_ = a;
    return a;
}

void ProceduralRig::Start() {
    model_ = Child(transform(), "Model");
    // Without a "Model" child the rig stays idle; a missing limb is just skipped in LateUpdate.
    if (!model_) return;
    Transform& m = model_->transform();
    legL_ = Child(m, "LegL");
    legR_ = Child(m, "LegR");
    armL_ = Child(m, "ArmL");
    armR_ = Child(m, "ArmR");
    modelBase_ = m.localPosition();
}

void ProceduralRig::LateUpdate() {
    GameObject* model = model_.Get();
    if (!model) return;
    const float dt = Time::deltaTime();
    float speed = 0.0f, pace = 1.0f, offset = 0.0f;
    if (const Animator* a = FindAnimator()) {
        speed = std::clamp(Read(speedSlot_, *a, 0.0f), 0.0f, 1.0f);
        // Neither factor may go below zero, which would run the phase backwards.
        pace = std::max(Read(paceSlot_, *a, 1.0f), 0.0f) * std::max(a->speed(), 0.0f);
        offset = Read(offsetSlot_, *a, 0.0f);
        // Triggers consumed by the animator's latest evaluation, seen once each.
        for (const std::string& t : a->FiredTriggers()) {
            if (t.rfind("Attack_", 0) == 0) recoil_ = recoilTime;
            if (t == "Victory") victory_ = true;
        }
    }

    // At speed 0 the phase still creeps on at a quarter rate, but the swing is scaled by speed, so
    // the legs hang still.
    phase_ = std::fmod(phase_ + dt * stepsPerSecond * pace * (0.25f + speed), 1.0f);
    const float swing = portable::Sin((phase_ + offset) * kTwoPi) * strideDegrees * speed;
    if (GameObject* l = legL_.Get()) l->transform().SetLocalEulerAngles({swing, 0.0f, 0.0f});
    if (GameObject* r = legR_.Get()) r->transform().SetLocalEulerAngles({-swing, 0.0f, 0.0f});

    recoil_ = std::max(recoil_ - dt, 0.0f);
    // Falls from 1 to 0 over the recoil; a zero recoilTime gives no kick instead of a division by
    // zero.
    const float kick = recoilTime > 0.0f ? recoil_ / recoilTime : 0.0f;
    const float armPitch = armsForwardDegrees - kick * 25.0f + swing * 0.15f;
    const Quaternion arms = EulerDegrees({armPitch, 0.0f, 0.0f});
    if (GameObject* l = armL_.Get()) l->transform().SetLocalRotation(arms);
    if (GameObject* r = armR_.Get()) r->transform().SetLocalRotation(arms);

    Vector3 pos = modelBase_;
    pos.z -= kick * recoilDistance;
    if (victory_) {
        // Half a sine turn makes one hop, so pace 1 gives 1.6 hops a second; the 0.1 floor keeps
        // the jump going at pace 0.
        jump_ = std::fmod(jump_ + dt * 1.6f * std::max(pace, 0.1f), 1.0f);
        pos.y += std::abs(portable::Sin(jump_ * kTwoPi * 0.5f)) * jumpHeight;
        if (victoryFacesCamera) TurnToCamera(model->transform(), dt);
    }
    // A light bob while running.
    pos.y += std::abs(portable::Sin((phase_ + offset) * kTwoPi)) * 0.06f * speed;
    model->transform().SetLocalPosition(pos);
}

void ProceduralRig::TurnToCamera(Transform& model, float dt) {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vector3 to = cam->transform().position() - transform().position();
    const Vector3 heading = transform().forward();
    if (to.x * to.x + to.z * to.z < 1e-6f) return;
    // Yaw relative to the unit's heading: a unit facing +Z with the camera towards +X wants 90.
    const float want = glm::degrees(portable::Atan2(to.x, to.z) - portable::Atan2(heading.x, heading.z));
    const float step = victoryTurnSpeed * dt;
    // At 540 degrees a second, a 1/60 s frame turns at most 9 degrees.
    turn_ += std::clamp(AngleBetween(want, turn_), -step, step);
    model.SetLocalRotation(EulerDegrees({0.0f, turn_, 0.0f}));
}

}  // namespace engine
