#pragma once
// The running scene graph and its frame loop. One World is current at a time
// (tests make their own); game code reaches it through World::Current() or
// the free functions below. See docs/frame.md for the order of one frame.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {

class Template;

// An engine area that takes part in the frame (physics, tweens, interface,
// renderer...). Systems are created on first use and called in that order.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnInput() {}                      // phase 1
    virtual void OnPhysicsStep(float /*step*/) {}  // phase 3, after the components' physics steps
    virtual void OnUpdate() {}                     // phase 4, after the components' frame updates
    virtual void OnAfterRoutines() {}              // phase 5 (tweens)
    virtual void OnAfterLateUpdate() {}            // phase 6 (animators)
    virtual void OnRender() {}                     // phase 7
    virtual void OnEndOfFrame() {}                 // phase 8, after removals
    virtual void OnSceneLoaded() {}                // after a scene has been built
    // After the components' own hooks; quit after every object is removed.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
};

struct TimeState {
    double time = 0.0;  // scaled game time at the current frame or physics step
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double sceneLoadTime = 0.0;  // game time at which the last scene load finished
    float deltaTime = 0.0f;  // physics step length inside physics steps
    float frameDeltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    float timeScale = 1.0f;
    long long frameCount = 0;
    bool inFixedStep = false;
};

using SceneBuilder = std::function<void(World&)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that free functions and Time act on: the most recently
    // constructed one that is still alive.
    static World& Current();
    static bool HasCurrent();

    // --- objects ---------------------------------------------------------
    // Creates an empty active object. Inside a build step its components'
    // hooks wait for the step to end.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Builds a template's copy and runs its creation and enabling hooks, in
    // hierarchy order, before returning. nullptr if the copy destroyed itself.
    GameObject* Instantiate(const Template& tpl, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr);
    // Runs `build` as one build step: objects it creates get their hooks after it returns.
    void Build(const std::function<void()>& build);

    void Destroy(GameObject& go);
    void Destroy(GameObject& go, float delay);  // removed once game time has passed the delay
    void Destroy(Component& c);
    void DestroyImmediate(GameObject& go);
    void DontDestroyOnLoad(GameObject& go);

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    std::vector<GameObject*> RootObjects() const;
    GameObject* Find(std::string_view name) const;  // an active object by name
    // Every component of type T (or derived from it), in creation order. Each
    // type asked for keeps its own list from then on, so that a query walks
    // only its own kind, not every component with a cast each.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        const TypedCast cast = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
        for (const TypedEntry& e : TypedList(typeid(T), cast))
            if (Component* c = e.component.Get())
                if (!c->removed_ && (includeInactive || c->gameObject().activeInHierarchy()))
                    out.push_back(static_cast<T*>(e.cast));
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // --- scenes ----------------------------------------------------------
    // Scenes are registered in build order; their index is their build index.
    int RegisterScene(std::string name, SceneBuilder builder);
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    int SceneIndexByName(std::string_view name) const;  // -1 when unknown
    const std::string& SceneName(int buildIndex) const;
    int ActiveSceneIndex() const { return activeScene_; }
    // Loads at the end of the current frame: removes every object not marked
    // to survive, then builds the scene. Unknown indices are ignored.
    void LoadScene(int buildIndex);
    // Loads at once (start-up and tests); never from inside a frame (asserted).
    void LoadSceneNow(int buildIndex);

    // --- frame -----------------------------------------------------------
    // Runs one frame. Never from inside a frame (asserted).
    void Frame(float unscaledDeltaTime);
    // Sends the quit hook to every component, then removes every object.
    void Quit();
    bool IsQuitting() const { return quitting_; }
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    template <class T>
    T& GetSystem() {
        for (auto& s : systems_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T&>(*s.system);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        systems_.push_back({std::type_index(typeid(T)), std::move(owned)});
        return ref;
    }
    template <class T>
    T* FindSystem() {
        for (auto& s : systems_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        return nullptr;
    }

    // --- routines and timers (used through Component) ----------------------
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    bool IsRoutineRunning(RoutineId id) const;
    void AddTimer(Component& owner, std::function<void()> fn, float delay, float period);
    void CancelTimersOf(const Component& owner);

private:
    friend class GameObject;
    friend class Component;
    struct Task;
    struct SystemSlot {
        std::type_index type;
        std::unique_ptr<WorldSystem> system;
    };
    struct TimedDestroy {
        Handle<GameObject> target;
        double at;
    };
    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    using TypedCast = void* (*)(Component*);  // the component as the type, or nullptr
    struct TypedEntry {
        Handle<Component> component;
        void* cast;
    };
    struct TypedSlot {
        std::type_index type;
        TypedCast cast;
        std::vector<TypedEntry> entries;  // creation order; removed ones dropped at the next query
        std::uint64_t seenSeq;            // the last creation number cast
    };
    // The live components of a type, in creation order (made on first use).
    const std::vector<TypedEntry>& TypedList(std::type_index type, TypedCast cast) const;

    void RegisterComponent(Component& c);
    void RefreshActivation(GameObject& go);
    void RefreshComponent(Component& c);
    void ActivateBuilt();
    void RunDueStarts();
    void RunTasks();
    void RemovePending();
    void RemoveTree(GameObject& go);
    void EndComponent(Component& c);
    void SwitchScene(int buildIndex);
    void ForEachSystem(const std::function<void(WorldSystem&)>& fn);
    void CompactComponents();

    struct DormantTag {};
    explicit World(DormantTag);
    friend class Template;
    static World& PrototypeWorld();
    void CollectSubtree(GameObject& go, std::vector<Handle<Component>>& out);
    void EraseDeadObjects();
    // The components of frame hook list `list` (kFrameHooks) that run, in creation order.
    void RunComponents(void (Component::*hook)(), size_t list);
    void Unlist(Component& c);

    World* previous_ = nullptr;
    bool dormant_ = false;
    double frameTime_ = 0.0;
    std::uint64_t nextSeq_ = 1;
    int runningTasks_ = 0;
    std::vector<Handle<GameObject>> buildObjects_;
    std::vector<Handle<Component>> buildComponents_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order; nullptr once removed
    // Per frame hook, the components whose type overrides it, the same way.
    std::array<std::vector<Component*>, kFrameHooks.size()> frameHookLists_;
    std::vector<Handle<Component>> pendingStarts_;
    // Handles, since an immediate destroy may remove a marked object first.
    std::vector<Handle<GameObject>> pendingRemoval_;
    std::vector<Handle<Component>> pendingComponentRemoval_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::unique_ptr<Task>> tasks_;
    std::vector<SystemSlot> systems_;
    mutable std::vector<TypedSlot> typed_;
    std::vector<SceneEntry> scenes_;
    int activeScene_ = -1;
    int requestedScene_ = -1;
    int buildDepth_ = 0;
    RoutineId nextRoutineId_ = 1;
    bool quitting_ = false;
    size_t unlisted_ = 0;  // slots emptied since the lists were last closed up
    bool inFrame_ = false;  // between the start and the end of Frame
    TimeState time_;
};

// Shorthands on the current world.
GameObject* Instantiate(const Template& tpl, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Template& tpl, Transform* parent = nullptr);
void Destroy(GameObject& go);
void Destroy(GameObject& go, float delay);
void Destroy(Component& c);
void DestroyImmediate(GameObject& go);
void DontDestroyOnLoad(GameObject& go);

}  // namespace engine
