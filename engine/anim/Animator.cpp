/*
 * Holds the parameter values of an animator, and once per evaluation turns its set triggers into
 * the fired list and lets IK receivers place the goals. Each value points at its declaration
 * inside the controller, so the controller and the values must be replaced together.
 * AnimatorSystem lists animators from enable to disable and evaluates them after late updates.
 * Evaluate consumes the triggers and resets the goals before any callback runs, and callbacks may
 * replace the controller, change components or destroy the animator.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Warning keys that no parameter name can take (names are printable).
constexpr std::string_view kNoControllerKey = "\x01controller";
constexpr std::string_view kIKKey = "\x01ik";

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetRuntimeAnimatorController(std::move(controller));
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    std::vector<Value> next;
    if (controller) {
        next.reserve(controller->parameters().size());
        for (const AnimatorParameter& p : controller->parameters()) {
            Value v{&p};
            // The old controller and values are still in place here, so Find can read them. A
            // parameter whose type changed counts as new. Int defaults are rounded, halves away
            // from zero, so 2.5 gives 3; a trigger that is not carried over starts unset.
            if (const Value* old = Find(p.name, p.type))
                v = Value{&p, old->f, old->i, old->setOrder};
            else if (p.type == AnimatorParameterType::Float)
                v.f = p.defaultValue;
            else if (p.type == AnimatorParameterType::Int)
                v.i = static_cast<int>(std::lround(p.defaultValue));
            else if (p.type == AnimatorParameterType::Bool)
                v.i = p.defaultValue != 0.0f ? 1 : 0;
            next.push_back(v);
        }
    }
    // This may free the old controller, to whose declarations the old values point, so nothing may
    // read values_ before the next line replaces it.
    controller_ = std::move(controller);
    values_ = std::move(next);
    warned_.clear();  // the new controller gets its own warnings
}

// The key is mostly the parameter's name, so a missing parameter and a wrong type under one name
// share a single warning until the controller is replaced.
void Animator::WarnOnce(std::string_view key, const std::string& text) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.emplace_back(key);
    Log::Warning("Animator on '" + gameObject().name() + "': " + text);
}

// The first parameter with the name decides: if its type differs the result is null, and no later
// one is tried.
const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) const {
    for (const Value& v : values_)
        if (v.decl->name == name) return v.decl->type == type ? &v : nullptr;
    return nullptr;
}

const Animator::Value* Animator::Lookup(std::string_view name, AnimatorParameterType type) const {
    // Tested first because values_ is then empty, and each name would otherwise be reported as
    // missing on its own.
    if (!controller_) {
        WarnOnce(kNoControllerKey, "no controller; parameters are ignored");
        return nullptr;
    }
    for (const Value& v : values_) {
        if (v.decl->name != name) continue;
        if (v.decl->type == type) return &v;
        WarnOnce(name, "parameter '" + std::string(name) + "' is not a " + TypeName(type));
        return nullptr;
    }
    WarnOnce(name, "parameter '" + std::string(name) + "' does not exist");
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = LookupForWrite(name, AnimatorParameterType::Float)) v->f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = LookupForWrite(name, AnimatorParameterType::Int)) v->i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = LookupForWrite(name, AnimatorParameterType::Bool)) v->i = value ? 1 : 0;
}
void Animator::SetTrigger(std::string_view name) {
    // Setting a trigger that is already set keeps its place in the order: A, B, A fires as A, B.
    // After a reset it counts as new, so A, B, reset A, A fires as B, A.
    if (Value* v = LookupForWrite(name, AnimatorParameterType::Trigger); v && v->i == 0) {
        v->i = 1;
        v->setOrder = ++setCounter_;
    }
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = LookupForWrite(name, AnimatorParameterType::Trigger)) v->i = 0;
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Lookup(name, AnimatorParameterType::Float);
    return v ? v->f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    const Value* v = Lookup(name, AnimatorParameterType::Int);
    return v ? v->i : 0;
}
bool Animator::GetBool(std::string_view name) const {
    const Value* v = Lookup(name, AnimatorParameterType::Bool);
    return v && v->i != 0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Value* v = Lookup(name, AnimatorParameterType::Trigger);
    return v && v->i != 0;
}
bool Animator::HasParameter(std::string_view name, AnimatorParameterType type) const {
    return Find(name, type) != nullptr;
}

// Values lie in the order of the controller's declarations, so the slot is the offset in that list
// and holds only until the controller is replaced.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type) const {
    const Value* v = Find(name, type);
    return v ? static_cast<int>(v - values_.data()) : -1;
}

float Animator::GetFloat(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= values_.size()) return 0.0f;
    const Value& v = values_[static_cast<size_t>(index)];
    return v.decl->type == AnimatorParameterType::Float ? v.f : 0.0f;
}

void Animator::SetFloat(int index, float value) {
    if (index < 0 || static_cast<size_t>(index) >= values_.size()) return;
    Value& v = values_[static_cast<size_t>(index)];
    if (v.decl->type == AnimatorParameterType::Float) v.f = value;
}

int AnimatorParameterSlot::In(const Animator& a) {
    // One controller is remembered, so a slot used in turn for animators with different
    // controllers stays right but searches again at each switch. With no controller the answer is
    // -1, as there are no values to find.
    if (a.runtimeAnimatorController() != controller_) {
        controller_ = a.runtimeAnimatorController();
        index_ = a.ParameterIndex(name_, type_);
    }
    return index_;
}

// --- IK ------------------------------------------------------------------------

const AnimatorIKGoalState& Animator::Goal(AvatarIKGoal goal) const {
    // Stands in for a goal outside the enum, with weights 0; it is static because a reference to
    // it is returned.
    static const AnimatorIKGoalState kNone{};
    const auto i = static_cast<size_t>(goal);
    return i < goals_.size() ? goals_[i] : kNone;
}

AnimatorIKGoalState* Animator::GoalForWrite(AvatarIKGoal goal) {
    const auto i = static_cast<size_t>(goal);
    if (i >= goals_.size()) return nullptr;
    if (!inIKPass_) {
        WarnOnce(kIKKey, "IK goals can only be set inside OnAnimatorIK; ignored");
        return nullptr;
    }
    return &goals_[i];
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    if (auto* g = GoalForWrite(goal)) g->position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    if (auto* g = GoalForWrite(goal)) g->rotation = rotation;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (auto* g = GoalForWrite(goal)) g->positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (auto* g = GoalForWrite(goal)) g->rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

// --- evaluation ------------------------------------------------------------------

void Animator::Evaluate() {
    ++evaluations_;
    fired_.clear();
    std::vector<const Value*> set;
    for (const Value& v : values_)
        if (v.decl->type == AnimatorParameterType::Trigger && v.i != 0) set.push_back(&v);
    // values_ is in declaration order, so the sort restores the order of setting: Attack_1 set
    // before Attack_0 fires first.
    std::sort(set.begin(), set.end(), [](const Value* a, const Value* b) { return a->setOrder < b->setOrder; });
    for (const Value* v : set) fired_.push_back(v->decl->name);
    // Cleared before the IK passes, so a trigger set inside OnAnimatorIK waits for the next
    // evaluation.
    for (Value& v : values_)
        if (v.decl->type == AnimatorParameterType::Trigger) v.i = 0;

    // Done ahead of the early return, so that goals do not linger after a change to a controller
    // without IK layers.
    goals_ = {};
    // Most controllers ask for no IK: they need none of the pass's set-up.
    if (!controller_ || std::none_of(controller_->layers().begin(), controller_->layers().end(),
                                     [](const AnimatorControllerLayer& l) { return l.ikPass; }))
        return;
    // The controller is held for the whole pass: a callback may replace it.
    const std::shared_ptr<const AnimatorController> controller = controller_;
    // A callback may remove this animator at once: after one, read the lifeline only.
    const std::shared_ptr<Lifeline> line = GetLifeline();
    const auto& layers = controller->layers();
    for (size_t layer = 0; layer < layers.size(); ++layer) {
        if (!layers[layer].ikPass) continue;
        // Repeated for each layer, since callbacks of the one before may have added or removed
        // components.
        RefreshReceivers();
        // A local list, because a callback that destroys this animator takes receivers_ with it
        // while the loop still runs on. Receivers enabled during the pass wait for the next one.
        std::vector<Receiver> receivers;
        for (const Receiver& r : receivers_)
            if (const Component* c = r.component.Get(); c && c->isActiveAndEnabled()) receivers.push_back(r);
        inIKPass_ = true;
        for (const Receiver& r : receivers)
            if (const Component* c = r.component.Get(); c && c->isActiveAndEnabled())
                r.receiver->OnAnimatorIK(static_cast<int>(layer));
        // Must come before any use of a member, even the flag below, since the animator may be
        // gone.
        if (!line->alive) return;
        inIKPass_ = false;
        if (!isActiveAndEnabled()) return;
    }
}

void Animator::RefreshReceivers() {
    const auto& components = gameObject().components();
    // The comparison goes through handles, so a new component at a freed address is not mistaken
    // for the old one.
    const bool same = components.size() == seen_.size() &&
                      std::equal(components.begin(), components.end(), seen_.begin(),
                                 [](const auto& c, const Handle<Component>& h) { return h.Get() == c.get(); });
    if (same) return;
    seen_.clear();
    receivers_.clear();
    for (const auto& c : components) {
        seen_.emplace_back(c.get());
        // The raw receiver pointer is valid only while the component is, so it is stored with a
        // handle that Evaluate tests before each call.
        if (auto* r = dynamic_cast<AnimatorIKReceiver*>(c.get())) receivers_.push_back({c.get(), r});
    }
}

void Animator::OnEnable() { world().GetSystem<AnimatorSystem>().Register(*this); }
void Animator::OnDisable() { world().GetSystem<AnimatorSystem>().Unregister(*this); }

// --- system ------------------------------------------------------------------------

void AnimatorSystem::Register(Animator& a) {
    // An animator already listed keeps its place and is not evaluated twice in a frame.
    for (const Handle<Animator>& h : animators_)
        if (h == &a) return;
    animators_.emplace_back(&a);
}

void AnimatorSystem::Unregister(Animator& a) {
    std::erase_if(animators_, [&a](const Handle<Animator>& h) { return h == &a; });
}

void AnimatorSystem::OnAfterLateUpdate() {
    // A snapshot: IK callbacks may enable or disable animators.
    const std::vector<Handle<Animator>> snapshot = animators_;
    // An animator disabled by an earlier callback is skipped, and one enabled during the loop is
    // first evaluated in the next frame.
    for (const Handle<Animator>& h : snapshot)
        if (Animator* a = h.Get(); a && a->isActiveAndEnabled()) a->Evaluate();
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
}

}  // namespace engine
