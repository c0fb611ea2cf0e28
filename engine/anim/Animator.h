#pragma once
// The animator component: named float, int, bool and trigger parameters
// declared by a replaceable AnimatorController, and the inverse-kinematics
// goals that components of its object set in OnAnimatorIK. The renderer
// reads the result to pose the model; nothing here moves bones.
//
// Rules:
// - Setting or reading a parameter the controller does not declare, or with
//   the wrong type, logs one warning per animator and name, and is ignored
//   (reads give 0 / false). With no controller every call is ignored, with
//   one warning per animator.
// - Triggers stay set until consumed: ResetTrigger, or the animator's
//   evaluation in the frame's animator phase (after late updates), which
//   consumes every set trigger and lists it in FiredTriggers() until the
//   next evaluation. A disabled animator evaluates nothing, so its triggers
//   wait.
// - Replacing the controller keeps the values of parameters that the new
//   one declares with the same name and type (also set triggers); the
//   others take the new controller's defaults.
// - Each evaluation clears the IK goals (weights 0), then, for every layer
//   that asks for IK, in layer order, calls OnAnimatorIK(layer) on every
//   enabled AnimatorIKReceiver component of the animator's object. The SetIK
//   calls are honoured only inside those callbacks (a warning once
//   otherwise), so the goals always describe the latest pass.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// Implemented by a component on the animator's object that places IK goals.
class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

struct AnimatorIKGoalState {
    Vector3 position{0.0f};
    Quaternion rotation = IdentityRotation();
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name, AnimatorParameterType type) const;
    // By slot: the index of the declared parameter of that name and type in
    // the current controller, -1 when there is none (no warning). Reading a
    // slot that is not a float gives 0, writing it does nothing.
    int ParameterIndex(std::string_view name, AnimatorParameterType type) const;
    float GetFloat(int index) const;
    void SetFloat(int index, float value);

    // Playback speed for the renderer.
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }

    // IK goals; the setters work inside OnAnimatorIK only.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);  // clamped to [0, 1]
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }

    // Triggers consumed by the latest evaluation, in the order they were set.
    const std::vector<std::string>& FiredTriggers() const { return fired_; }
    // Number of evaluations so far.
    long long EvaluationCount() const { return evaluations_; }

    // One evaluation: consumes triggers, runs the IK passes. The animator
    // phase of the frame calls it for every enabled animator.
    void Evaluate();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        const AnimatorParameter* decl;
        float f = 0.0f;          // float parameters
        int i = 0;               // int parameters; bools and triggers 0 or 1
        long long setOrder = 0;  // triggers: when they were set
    };
    // The declared parameter of that name and type, warning once when there is none.
    const Value* Lookup(std::string_view name, AnimatorParameterType type) const;
    Value* LookupForWrite(std::string_view name, AnimatorParameterType type) {
        return const_cast<Value*>(Lookup(name, type));
    }
    // The same without a warning.
    const Value* Find(std::string_view name, AnimatorParameterType type) const;
    void WarnOnce(std::string_view key, const std::string& text) const;
    AnimatorIKGoalState* GoalForWrite(AvatarIKGoal goal);
    const AnimatorIKGoalState& Goal(AvatarIKGoal goal) const;

    // The object's components as last seen, and those among them that take
    // IK callbacks: a component list that has not changed is not cast again.
    struct Receiver {
        Handle<Component> component;
        AnimatorIKReceiver* receiver;
    };
    void RefreshReceivers();
    std::vector<Handle<Component>> seen_;
    std::vector<Receiver> receivers_;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<std::string> fired_;
    std::array<AnimatorIKGoalState, 4> goals_{};
    mutable std::vector<std::string> warned_;
    float speed_ = 1.0f;
    long long evaluations_ = 0;
    long long setCounter_ = 0;
    bool inIKPass_ = false;
};

// A parameter that a component reads or writes every frame: its slot is
// looked up by name once per controller, not at every call.
class AnimatorParameterSlot {
public:
    AnimatorParameterSlot(std::string_view name, AnimatorParameterType type) : name_(name), type_(type) {}
    std::string_view name() const { return name_; }
    // The slot in `a`'s current controller, or -1 when it declares none.
    int In(const Animator& a);

private:
    std::string_view name_;  // a literal
    AnimatorParameterType type_;
    // Held, so that another controller at the same address cannot pass for it.
    std::shared_ptr<const AnimatorController> controller_;
    int index_ = -1;
};

// Evaluates the enabled animators, in the order they were enabled, in the
// animator phase of the frame (after late updates).
class AnimatorSystem : public WorldSystem {
public:
    explicit AnimatorSystem(World& /*world*/) {}
    void OnAfterLateUpdate() override;

    void Register(Animator& a);
    void Unregister(Animator& a);
    int Count() const { return static_cast<int>(animators_.size()); }

private:
    std::vector<Handle<Animator>> animators_;
};

}  // namespace engine
