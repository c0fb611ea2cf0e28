#pragma once
// The behaviour attached to a game object. The World calls the protected
// hooks in the order of the frame (see docs/frame.md); derived components
// override the ones they need.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Assert.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;  // engine/physics

// The hooks called for every component many times a frame, as bits: which
// of them a component type overrides.
enum Hook : std::uint16_t {
    kFixedUpdateHook = 1 << 0,
    kUpdateHook = 1 << 1,
    kLateUpdateHook = 1 << 2,
    kTriggerEnterHook = 1 << 3,
    kTriggerStayHook = 1 << 4,
    kTriggerExitHook = 1 << 5,
    kCollisionEnterHook = 1 << 6,
    kCollisionStayHook = 1 << 7,
    kCollisionExitHook = 1 << 8,
    kAllHooks = (1 << 9) - 1,
};

// The hooks the frame runs over every component, in the order of their
// update lists (World).
inline constexpr std::array<Hook, 3> kFrameHooks{kFixedUpdateHook, kUpdateHook, kLateUpdateHook};

class Component;

// The hooks above that T overrides (itself or a base below Component). One
// the engine cannot see (declared private or protected) counts as overridden.
template <class T>
constexpr std::uint16_t HooksOf();

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // The owner; a component exists only on an object (asserted).
    GameObject& gameObject() const {
        ENGINE_ASSERT(owner_, "component used before it was added to an object");
        return *owner_;
    }
    Transform& transform() const;
    World& world() const;

    // The component's own switch; hooks run only while it is on and the
    // object is active in the hierarchy.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return enabledNow_; }
    // Whether the component's type overrides the hook (see HooksOf).
    bool Overrides(Hook hook) const { return (hooks_ & hook) != 0; }

    template <class T>
    T* GetComponent() const;

    // Routines run in the routine phase of the frame, belong to this
    // component's object and end when it is deactivated or removed. The body
    // runs at once up to its first wait.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Timers in scaled game time; they end with the object like routines.
    void Invoke(std::function<void()> fn, float delay);
    void InvokeRepeating(std::function<void()> fn, float delay, float period);
    void CancelInvoke();

    // Hooks, public so that engine systems and tests can reach them through
    // the World; game code never calls them directly.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Named string properties ("text" on interface texts and text meshes).
    // A component without the property returns false and is left alone.
    virtual bool SetStringProperty(std::string_view /*name*/, const std::string& /*value*/) { return false; }
    virtual bool GetStringProperty(std::string_view /*name*/, std::string& /*out*/) const { return false; }

    // Contacts, delivered by engine/physics to the components of both objects.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnCollisionStay(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool enabledNow_ = false;  // OnEnable ran and OnDisable has not yet
    bool awakened_ = false;  // Awake ran and OnDestroy has not yet
    bool ended_ = false;     // OnDestroy ran: no hook may follow
    bool started_ = false;
    bool startQueued_ = false;
    bool removed_ = false;  // Destroy(component) was called
    std::uint64_t seq_ = 0;  // creation order
    size_t index_ = 0;       // slot in the World's update list
    std::array<size_t, kFrameHooks.size()> hookIndex_{};  // slots in its frame hook lists
    // Hooks the component's type overrides: the frame and the contact
    // delivery skip the others' empty bodies. Set by GameObject::AddComponent.
    std::uint16_t hooks_ = kAllHooks;
};

namespace hooks {
using Frame = void (Component::*)();
using Contact = void (Component::*)(Collider&);
// Keeps<T>: T takes the hook from Component itself; false when T or a base
// overrides it, or when the engine cannot see it.
#define ENGINE_KEEPS_HOOK(name, type) \
    template <class T>               \
    concept Keeps##name = requires {  \
        { &T::name } -> std::same_as<type>; \
    };
ENGINE_KEEPS_HOOK(FixedUpdate, Frame)
ENGINE_KEEPS_HOOK(Update, Frame)
ENGINE_KEEPS_HOOK(LateUpdate, Frame)
ENGINE_KEEPS_HOOK(OnTriggerEnter, Contact)
ENGINE_KEEPS_HOOK(OnTriggerStay, Contact)
ENGINE_KEEPS_HOOK(OnTriggerExit, Contact)
ENGINE_KEEPS_HOOK(OnCollisionEnter, Contact)
ENGINE_KEEPS_HOOK(OnCollisionStay, Contact)
ENGINE_KEEPS_HOOK(OnCollisionExit, Contact)
#undef ENGINE_KEEPS_HOOK
}  // namespace hooks

template <class T>
constexpr std::uint16_t HooksOf() {
    std::uint16_t h = 0;
    if (!hooks::KeepsFixedUpdate<T>) h |= kFixedUpdateHook;
    if (!hooks::KeepsUpdate<T>) h |= kUpdateHook;
    if (!hooks::KeepsLateUpdate<T>) h |= kLateUpdateHook;
    if (!hooks::KeepsOnTriggerEnter<T>) h |= kTriggerEnterHook;
    if (!hooks::KeepsOnTriggerStay<T>) h |= kTriggerStayHook;
    if (!hooks::KeepsOnTriggerExit<T>) h |= kTriggerExitHook;
    if (!hooks::KeepsOnCollisionEnter<T>) h |= kCollisionEnterHook;
    if (!hooks::KeepsOnCollisionStay<T>) h |= kCollisionStayHook;
    if (!hooks::KeepsOnCollisionExit<T>) h |= kCollisionExitHook;
    return h;
}

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
}  // namespace engine
