/*
 * Owns the game objects and drives their components through creation, frames and removal. New
 * components are listed and then brought to their due state by RefreshComponent, at once or,
 * inside Build, when the outermost build ends. Frame runs the phases in a fixed order over those
 * lists; Destroy only marks, and RemovePending does the removal at the end of the frame or during
 * a scene switch. Hooks may create or destroy almost anything, so the walks here rely on handles,
 * lifelines, fixed counts and slots set to null rather than erased.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Input.h"
#include "engine/core/InputRecorder.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
// Each ordinary world puts itself here and remembers the one it replaced, so worlds can nest.
World* gCurrent = nullptr;
}

// One routine or one timer; isTimer tells which fields count. A stopped task is only marked dead
// and stays in tasks_ until RunTasks sweeps it, so indices and Task pointers held by a running
// loop stay good.
struct World::Task {
    RoutineId id = 0;
    Handle<Component> owner;
    bool isTimer = false;
    bool dead = false;
    Routine routine;
    long long waitFrame = 0;  // frame in which a next-frame wait began
    std::function<void()> fn;
    double nextAt = 0.0;
    float period = 0.0f;
};

World::World() : previous_(gCurrent) { gCurrent = this; }

// Leaves gCurrent alone, so building a prototype does not change what World::Current() returns.
World::World(DormantTag) : dormant_(true) {}

World::~World() {
    // Tear down without hooks: the process or test is done with this world.
    tasks_.clear();
    // Links are cut first, because objects are freed in list order, which need not put children
    // before parents.
    for (auto& go : objects_) {
        go->transform_.parent_ = nullptr;
        go->transform_.children_.clear();
    }
    objects_.clear();
    systems_.clear();
    if (!dormant_ && gCurrent == this) gCurrent = previous_;
}

World& World::Current() {
    ENGINE_ASSERT(gCurrent, "World::Current() with no world alive");
    return *gCurrent;
}
bool World::HasCurrent() { return gCurrent != nullptr; }

World& World::PrototypeWorld() {
    static World dormant{DormantTag{}};
    return dormant;
}

// --- objects -----------------------------------------------------------------

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& go = *objects_.back();
    // False keeps the local pose, so the new object sits at its parent's origin rather than at the
    // world's.
    if (parent) go.transform_.SetParent(parent, false);
    if (buildDepth_ > 0) buildObjects_.emplace_back(&go);
    return go;
}

void World::Build(const std::function<void()>& build) {
    // Builds nest, and only the outermost one activates. An Instantiate inside a scene builder
    // therefore wakes together with the whole scene, when every object it may look for exists.
    ++buildDepth_;
    build();
    if (--buildDepth_ == 0) ActivateBuilt();
}

GameObject* World::Instantiate(const Template& tpl, Transform* parent) {
    // A handle, because Awake or OnEnable can run as Build ends and may destroy the new object at
    // once; the caller then gets null.
    Handle<GameObject> root;
    Build([&] {
        GameObject& go = CreateGameObject(tpl.name(), parent);
        root = &go;
        tpl.Build(go);
    });
    return root.Get();
}

GameObject* World::Instantiate(const Template& tpl, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    Handle<GameObject> root;
    Build([&] {
        GameObject& go = CreateGameObject(tpl.name(), parent);
        root = &go;
        tpl.Build(go);
        // Set after the template's build, so it replaces the authored root pose, and before
        // activation, so Awake already sees the final place. The pose is in world space even with
        // a parent.
        go.transform_.SetPositionAndRotation(position, rotation);
    });
    return root.Get();
}

void World::CollectSubtree(GameObject& go, std::vector<Handle<Component>>& out) {
    // An object's own components come before those of its children. Handles are collected because
    // hooks run later may remove entries.
    for (auto& c : go.components_) out.emplace_back(c.get());
    for (Transform* child : go.transform_.children_) CollectSubtree(child->gameObject(), out);
}

void World::ActivateBuilt() {
    // The lists are taken out before any hook runs: an Awake that instantiates starts a batch of
    // its own and must not add to the one being walked.
    std::vector<Handle<GameObject>> built = std::move(buildObjects_);
    std::vector<Handle<Component>> extra = std::move(buildComponents_);
    buildObjects_.clear();
    buildComponents_.clear();
    std::unordered_set<const GameObject*> inBatch;
    for (auto& h : built)
        if (h) inBatch.insert(h.Get());
    // Hierarchy order: each batch root depth-first, roots in creation order.
    std::vector<Handle<Component>> order;
    for (auto& h : built) {
        GameObject* go = h.Get();
        if (!go) continue;
        Transform* p = go->transform_.parent_;
        // An object whose parent is in the batch is reached through that parent; listing it here
        // as well would put its components in the order twice.
        if (p && inBatch.count(&p->gameObject())) continue;
        CollectSubtree(*go, order);
    }
    // What remains are components that the build added to objects which existed before it.
    for (auto& h : extra)
        if (h && !inBatch.count(&h->gameObject())) order.push_back(h);
    for (auto& h : order)
        if (Component* c = h.Get()) RefreshComponent(*c);
}

void World::RegisterComponent(Component& c) {
    // Creation order, used later to sort Start calls and to find components newer than a query.
    c.seq_ = nextSeq_++;
    if (dormant_) return;
    c.index_ = components_.size();
    components_.push_back(&c);
    for (size_t h = 0; h < kFrameHooks.size(); ++h)
        if (c.Overrides(kFrameHooks[h])) {
            // The slot is remembered so that Unlist can clear it without searching the list.
            c.hookIndex_[h] = frameHookLists_[h].size();
            frameHookLists_[h].push_back(&c);
        }
    // Hooks wait for ActivateBuilt, when the rest of the batch is in place.
    if (buildDepth_ > 0) {
        buildComponents_.emplace_back(&c);
        return;
    }
    RefreshComponent(c);
}

// Keeps one cached list per queried type and extends it on demand. Inactive and disabled
// components are included. The result is the cache itself, so a later query for the same type can
// change it.
const std::vector<World::TypedEntry>& World::TypedList(std::type_index type, TypedCast cast) const {
    TypedSlot* slot = nullptr;
    for (TypedSlot& s : typed_)
        if (s.type == type) slot = &s;
    if (!slot) slot = &typed_.emplace_back(TypedSlot{type, cast, {}, 0});
    std::erase_if(slot->entries, [](const TypedEntry& e) { return !e.component; });
    // Components join at the end of the list in creation order: only those
    // made since the last query are cast (removed ones are gone already).
    size_t from = components_.size();
    while (from > 0 && (!components_[from - 1] || components_[from - 1]->seq_ > slot->seenSeq)) --from;
    // The scan back from the end passes empty slots and stops at the first component already seen.
    // With seenSeq 40 and numbers 38, 40, 41, empty, 43, only 41 and 43 are cast.
    for (size_t i = from; i < components_.size(); ++i)
        if (Component* c = components_[i])
            if (void* t = slot->cast(c)) slot->entries.push_back({Handle<Component>(c), t});
    slot->seenSeq = nextSeq_ - 1;
    return slot->entries;
}

void World::RefreshActivation(GameObject& go) {
    // During a build the components get their hooks from ActivateBuilt instead.
    if (dormant_ || buildDepth_ > 0) return;
    std::vector<Handle<Component>> subtree;
    CollectSubtree(go, subtree);
    for (auto& h : subtree)
        if (Component* c = h.Get()) RefreshComponent(*c);
}

// Brings one component to the state its flags and its object's activity call for: Awake once, on
// first activity, then OnEnable or OnDisable when the wanted state differs from the current one.
// Calling it again with nothing changed runs no hook.
void World::RefreshComponent(Component& c) {
    if (dormant_ || c.removed_ || !c.IsAlive()) return;
    // Shared ownership keeps the alive flag readable even if a hook frees the component.
    const std::shared_ptr<Lifeline> line = c.GetLifeline();
    GameObject& go = *c.owner_;
    const bool active = go.activeInHierarchy();
    if (active && !c.awakened_) {
        ENGINE_ASSERT(!c.ended_, "hook order broken: Awake after OnDestroy (a removal hook revived its object)");
        // Set before the call, so a refresh triggered from inside Awake does not run Awake again.
        // The same holds for enabledNow_ below.
        c.awakened_ = true;
        c.Awake();
        if (!line->alive || c.removed_) return;
    }
    // Activity is read afresh, since Awake may have switched the object off or disabled the
    // component.
    const bool shouldRun = go.activeInHierarchy() && c.enabled_ && c.awakened_;
    if (shouldRun && !c.enabledNow_) {
        ENGINE_ASSERT(!c.ended_, "hook order broken: OnEnable after OnDestroy");
        c.enabledNow_ = true;
        // Start is queued once and runs at the next RunDueStarts, not here.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.emplace_back(&c);
        }
        c.OnEnable();
    } else if (!shouldRun && c.enabledNow_) {
        c.enabledNow_ = false;
        c.OnDisable();
    }
    // Going inactive ends routines and timers for good. A disabled component on an active object
    // keeps them.
    if (line->alive && !go.activeInHierarchy()) {
        StopRoutinesOf(c);
        CancelTimersOf(c);
    }
}

void World::Destroy(GameObject& go) {
    if (go.destroyed_) return;
    // Only a mark: the object stays in place until RemovePending, and a second request is ignored.
    go.destroyed_ = true;
    pendingRemoval_.emplace_back(&go);
}

void World::Destroy(GameObject& go, float delay) {
    if (delay <= 0.0f) return Destroy(go);
    // The delay counts in scaled game time, so it stands still while the time scale is 0.
    timedDestroys_.push_back({Handle<GameObject>(&go), frameTime_ + delay});
}

void World::Destroy(Component& c) {
    if (c.removed_) return;
    // RunComponents skips the component from now on, while OnDisable and OnDestroy wait for
    // RemovePending.
    c.removed_ = true;
    pendingComponentRemoval_.emplace_back(&c);
}

void World::DestroyImmediate(GameObject& go) {
    if (!go.IsAlive()) return;
    RemoveTree(go);
    EraseDeadObjects();
}

void World::DontDestroyOnLoad(GameObject& go) {
    Transform* root = go.transform_.root();
    // The mark goes on the root because SwitchScene looks at roots only; the whole tree is carried
    // over.
    root->gameObject().persistent_ = true;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& go : objects_)
        if (go->IsAlive() && !go->transform_.parent_) roots.push_back(go.get());
    return roots;
}

GameObject* World::Find(std::string_view name) const {
    // Objects are searched in creation order, so the oldest active one wins among equal names.
    for (auto& go : objects_)
        if (go->IsAlive() && go->name_ == name && go->activeInHierarchy()) return go.get();
    return nullptr;
}

void World::RemoveTree(GameObject& root) {
    // A removal hook may remove this very tree at once; `root` is not read after the hooks.
    const Handle<GameObject> rootHandle(&root);
    // The order of work matters: OnDisable across the tree, then OnDestroy, then a second
    // collection, then the lists and links. Handles let each step pass over whatever a hook has
    // removed in the meantime.
    std::vector<Handle<GameObject>> objects;
    std::vector<Handle<Component>> comps;
    const auto collect = [&objects, &comps](GameObject& top) {
        std::vector<GameObject*> stack{&top};
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            objects.emplace_back(go);
            go->destroyed_ = true;
            for (auto& c : go->components_) comps.emplace_back(c.get());
            // Children are pushed in reverse so that they pop in sibling order, each parent before
            // its children.
            for (auto it = go->transform_.children_.rbegin(); it != go->transform_.children_.rend(); ++it)
                stack.push_back(&(*it)->gameObject());
        }
    };
    collect(root);
    const size_t hookedComps = comps.size();
    for (size_t i = 0; i < hookedComps; ++i)
        if (Component* c = comps[i].Get(); c && c->enabledNow_) {
            c->enabledNow_ = false;
            c->OnDisable();
        }
    // A component that never woke gets no OnDestroy.
    for (size_t i = 0; i < hookedComps; ++i)
        if (Component* c = comps[i].Get(); c && c->awakened_) EndComponent(*c);
    // The hooks may have added components or children to the dying tree, or
    // moved parts of it elsewhere: all of it goes, and no live parent keeps a
    // pointer to a removed child.
    if (GameObject* r = rootHandle.Get()) collect(*r);
    for (auto& h : objects)
        if (GameObject* go = h.Get())
            for (auto& owned : go->components_) {
                Component* c = owned.get();
                if (!dormant_) Unlist(*c);
                c->KillLifeline();
            }
    // Ending the lifeline empties the handles to the object, but its memory stays until
    // EraseDeadObjects.
    for (auto& h : objects)
        if (GameObject* go = h.Get()) {
            if (Transform* p = go->transform_.parent_) p->DetachChild(&go->transform_);
            go->transform_.children_.clear();
            go->transform_.parent_ = nullptr;
            go->KillLifeline();
        }
}

// The last hook of a component. Every OnDisable due has run by now: a
// component enabled again here was revived by another removal hook.
void World::EndComponent(Component& c) {
    ENGINE_ASSERT(!c.enabledNow_, "hook order broken: OnDestroy of an enabled component (a removal hook enabled it)");
    // Cleared before the hook, so a removal started inside OnDestroy cannot end this component
    // twice.
    c.awakened_ = false;
    c.ended_ = true;
    c.OnDestroy();
}

void World::EraseDeadObjects() {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return !go->IsAlive(); });
}

void World::RemovePending() {
    // One pass in order: the due ones are marked, the rest close up behind.
    size_t kept = 0;
    // At frame time 2, entries due at 3, 1 and 5 leave 3 in slot 0, mark the second for removal
    // and move 5 to slot 1; the resize then drops the tail.
    for (TimedDestroy& td : timedDestroys_) {
        if (!td.target) continue;
        if (frameTime_ < td.at) {
            if (&timedDestroys_[kept] != &td) timedDestroys_[kept] = std::move(td);
            ++kept;
            continue;
        }
        Destroy(*td.target);
    }
    timedDestroys_.resize(kept);
    // Hooks that run during removal may destroy more; those go in the same frame.
    for (int pass = 0; pass < 64 && (!pendingRemoval_.empty() || !pendingComponentRemoval_.empty()); ++pass) {
        // Swapped out, so requests made by the hooks collect in fresh lists for the next pass.
        // After 64 passes anything left waits for the next call, which bounds hooks that keep
        // creating and destroying.
        const std::vector<Handle<Component>> comps = std::exchange(pendingComponentRemoval_, {});
        const std::vector<Handle<GameObject>> objs = std::exchange(pendingRemoval_, {});
        for (auto& h : comps) {
            Component* c = h.Get();
            if (!c) continue;
            // OnDisable or OnDestroy may remove the whole object, and c with it; the lifeline
            // tells whether c may still be touched.
            const auto line = c->GetLifeline();
            if (c->enabledNow_) {
                c->enabledNow_ = false;
                c->OnDisable();
            }
            if (line->alive && c->awakened_) EndComponent(*c);
            if (!line->alive) continue;
            // Unlisted before the owner frees it, or the update lists would keep a dangling
            // pointer.
            Unlist(*c);
            auto& list = c->owner_->components_;
            std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        for (auto& h : objs)
            if (GameObject* go = h.Get()) RemoveTree(*go);
    }
    EraseDeadObjects();
    CompactComponents();
}

// Takes a removed component out of the update lists (its slots read as
// none until the end of the frame closes them up).
void World::Unlist(Component& c) {
    // Slots are set to null instead of erased, so a phase walking the list keeps its indices. The
    // pointer comparison ignores an index that belongs to another component.
    if (c.index_ < components_.size() && components_[c.index_] == &c) components_[c.index_] = nullptr;
    for (size_t h = 0; h < kFrameHooks.size(); ++h) {
        std::vector<Component*>& list = frameHookLists_[h];
        if (c.hookIndex_[h] < list.size() && list[c.hookIndex_[h]] == &c) list[c.hookIndex_[h]] = nullptr;
    }
    ++unlisted_;
}

void World::CompactComponents() {
    // The lists skip the empty slots: closing them up can wait until there
    // are enough to be worth a walk over every component.
    if (unlisted_ == 0 || unlisted_ * 8 < components_.size()) return;
    // With 800 listed components, 99 removals wait and 100 start the clean-up.
    unlisted_ = 0;
    std::erase(components_, nullptr);
    // Closing the gaps shifts the entries, so each stored index must be rewritten or Unlist would
    // miss its slot.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->index_ = i;
    for (size_t h = 0; h < kFrameHooks.size(); ++h) {
        std::vector<Component*>& list = frameHookLists_[h];
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i) list[i]->hookIndex_[h] = i;
    }
}

// --- scenes ------------------------------------------------------------------

int World::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(scenes_.size()) - 1;
}

int World::SceneIndexByName(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& World::SceneName(int buildIndex) const {
    // Static, so the returned reference outlives the call.
    static const std::string kNone;
    if (buildIndex < 0 || buildIndex >= SceneCount()) return kNone;
    return scenes_[static_cast<size_t>(buildIndex)].name;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    // Only noted here; the switch comes at the end of the frame, and the last request made before
    // it wins.
    requestedScene_ = buildIndex;
}

void World::LoadSceneNow(int buildIndex) {
    // Mid-frame, the teardown would run removal hooks under the phase that
    // is walking the components; LoadScene waits for the end of the frame.
    ENGINE_ASSERT(!inFrame_, "LoadSceneNow called from inside a frame (use LoadScene)");
    SwitchScene(buildIndex);
}

void World::SwitchScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build");
        return;
    }
    RemovePending();
    // Persistent roots stay with their subtrees. The RemovePending that follows runs the removal
    // hooks before anything of the new scene exists.
    for (GameObject* root : RootObjects())
        if (!root->persistent_) Destroy(*root);
    RemovePending();
    activeScene_ = buildIndex;
    // A copy, since the builder may register scenes and so disturb the entry it was called from.
    const SceneBuilder builder = scenes_[static_cast<size_t>(buildIndex)].builder;
    Build([&] { builder(*this); });
    time_.sceneLoadTime = frameTime_;
    ForEachSystem([](WorldSystem& s) { s.OnSceneLoaded(); });
}

// --- frame -------------------------------------------------------------------

void World::ForEachSystem(const std::function<void(WorldSystem&)>& fn) {
    // The size is read on each turn, so a system added by a callback is visited in the same round.
    for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i].system);
}

void World::RunDueStarts() {
    // A Start may create or enable components; their Start calls are queued and run by this same
    // loop before it returns.
    while (!pendingStarts_.empty()) {
        std::vector<Handle<Component>> due = std::move(pendingStarts_);
        pendingStarts_.clear();
        // Creation order, whatever order they were enabled in. Handles of removed components sort
        // first and are skipped.
        std::stable_sort(due.begin(), due.end(), [](const Handle<Component>& a, const Handle<Component>& b) {
            const std::uint64_t sa = a ? a->seq_ : 0, sb = b ? b->seq_ : 0;
            return sa < sb;
        });
        for (auto& h : due) {
            Component* c = h.Get();
            if (!c) continue;
            // Cleared even if Start is skipped, so a component disabled before its Start is queued
            // again when next enabled.
            c->startQueued_ = false;
            if (c->started_ || !c->enabledNow_) continue;
            ENGINE_ASSERT(c->awakened_ && !c->ended_, "hook order broken: Start before Awake or after OnDestroy");
            c->started_ = true;
            c->Start();
        }
    }
}

void World::RunComponents(void (Component::*hook)(), size_t list) {
    // Components added by a hook wait for the next pass.
    const std::vector<Component*>& components = frameHookLists_[list];
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        // A slot can turn null during the walk, and a component enabled in this phase is left out
        // until its Start has run.
        if (c && c->enabledNow_ && c->started_ && !c->removed_) (c->*hook)();
    }
}

void World::Frame(float unscaledDeltaTime) {
    if (dormant_) return;
    // A hook that runs a frame would run every phase again under the one
    // that called it, over lists that phase is walking.
    ENGINE_ASSERT(!inFrame_, "World::Frame called from inside a frame");
    if (InputRecorder* r = Input::Recorder()) r->OnFrame(unscaledDeltaTime);
    inFrame_ = true;
    TimeState& t = time_;
    const float dt = unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    const float scale = t.timeScale > 0.0f ? t.timeScale : 0.0f;
    // The cap applies to game time only: with a maximum of 0.1 and scale 1, a 0.5 s frame adds 0.1
    // to game time but 0.5 to unscaledTime. It also limits how many physics steps one slow frame
    // can cause.
    const float frameDt = std::min(dt * scale, t.maximumDeltaTime);
    frameTime_ += frameDt;
    t.frameDeltaTime = frameDt;
    t.time = frameTime_;
    t.deltaTime = frameDt;

    // 1. input
    ForEachSystem([](WorldSystem& s) { s.OnInput(); });
    // 2. due start steps
    RunDueStarts();
    // 3. physics steps
    while (t.fixedTime + t.fixedDeltaTime <= frameTime_ + 1e-9 && t.fixedDeltaTime > 0.0f) {
        // Steps catch up with frame time: from 0.10 with a step of 0.02, a frame at 0.15 runs
        // steps at 0.12 and 0.14, and the remainder carries over. The small tolerance keeps
        // rounding from delaying a step that is just due. Hooks see the step's clock until the
        // loop ends.
        t.fixedTime += t.fixedDeltaTime;
        t.time = t.fixedTime;
        t.deltaTime = t.fixedDeltaTime;
        t.inFixedStep = true;
        RunDueStarts();
        RunComponents(&Component::FixedUpdate, 0);
        // Read after FixedUpdate, so a step length changed there already applies to the systems.
        const float step = t.fixedDeltaTime;
        ForEachSystem([step](WorldSystem& s) { s.OnPhysicsStep(step); });
        t.inFixedStep = false;
    }
    t.time = frameTime_;
    t.deltaTime = frameDt;
    // 4. frame updates
    RunDueStarts();
    RunComponents(&Component::Update, 1);
    ForEachSystem([](WorldSystem& s) { s.OnUpdate(); });
    // 5. routines and timers, then tweens
    RunTasks();
    ForEachSystem([](WorldSystem& s) { s.OnAfterRoutines(); });
    // 6. late updates, then animators
    RunComponents(&Component::LateUpdate, 2);
    ForEachSystem([](WorldSystem& s) { s.OnAfterLateUpdate(); });
    // 7. rendering
    ForEachSystem([](WorldSystem& s) { s.OnRender(); });
    // 8. end of frame
    RemovePending();
    if (requestedScene_ >= 0) {
        const int scene = requestedScene_;
        // Cleared before the switch, so a LoadScene called by a hook of the new scene is kept for
        // the next frame.
        requestedScene_ = -1;
        SwitchScene(scene);
    }
    ForEachSystem([](WorldSystem& s) { s.OnEndOfFrame(); });
    Input::EndFrame();
    inFrame_ = false;
}

void World::Quit() {
    if (quitting_) return;
    // Quit hooks run before anything is removed, so components can still reach each other.
    // Disabled components are called too, provided they woke and their object is active.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->awakened_ && c->gameObject().activeInHierarchy())
            c->OnApplicationQuit();
    quitting_ = true;
    RemovePending();
    // Handles: a removal hook may remove a later root at once.
    std::vector<Handle<GameObject>> roots;
    // Persistent roots are removed here as well.
    for (GameObject* root : RootObjects()) roots.emplace_back(root);
    for (auto& h : roots)
        if (GameObject* root = h.Get()) RemoveTree(*root);
    EraseDeadObjects();
    CompactComponents();
    tasks_.clear();
    ForEachSystem([](WorldSystem& s) { s.OnApplicationQuit(); });
}

void World::SendApplicationPause(bool paused) {
    if (InputRecorder* r = Input::Recorder()) r->OnApplicationPause(paused);
    // The count is fixed up front: components added by a hook do not get this message.
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->awakened_ && c->gameObject().activeInHierarchy())
            c->OnApplicationPause(paused);
    ForEachSystem([paused](WorldSystem& s) { s.OnApplicationPause(paused); });
}

void World::SendApplicationFocus(bool focused) {
    if (InputRecorder* r = Input::Recorder()) r->OnApplicationFocus(focused);
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = components_[i]; c && c->awakened_ && c->gameObject().activeInHierarchy())
            c->OnApplicationFocus(focused);
    ForEachSystem([focused](WorldSystem& s) { s.OnApplicationFocus(focused); });
}

// --- routines and timers -----------------------------------------------------


RoutineId World::StartRoutine(Component& owner, Routine routine) {
    // Runs the body up to its first wait before returning. The result is 0 when nothing is left to
    // stop: an empty routine, an inactive owner, or a body that finished or was stopped during
    // that first run.
    if (!routine.Valid()) return 0;
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Warning("Routine could not be started: '" + owner.gameObject().name() + "' is inactive");
        return 0;
    }
    auto task = std::make_unique<Task>();
    task->id = nextRoutineId_++;
    task->owner = &owner;
    task->routine = std::move(routine);
    Task* raw = task.get();
    tasks_.push_back(std::move(task));
    // While the counter is above 0, RunTasks does not sweep dead tasks, so raw stays valid even if
    // the body stops itself.
    ++runningTasks_;
    raw->routine.Resume();
    --runningTasks_;
    if (raw->routine.Done()) raw->dead = true;
    // A next-frame wait begun in frame 7 is not yet due when the routine phase of frame 7 comes;
    // it resumes in frame 8.
    raw->waitFrame = time_.frameCount;
    return raw->dead ? 0 : raw->id;
}

void World::StopRoutine(RoutineId id) {
    // Only marked, because the caller may be the routine's own body, whose coroutine frame must
    // not be destroyed while it runs.
    for (auto& t : tasks_)
        if (t->id == id && !t->isTimer) t->dead = true;
}

void World::StopRoutinesOf(const Component& owner) {
    for (auto& t : tasks_)
        if (!t->isTimer && t->owner.Get() == &owner) t->dead = true;
}

bool World::IsRoutineRunning(RoutineId id) const {
    for (auto& t : tasks_)
        if (t->id == id && !t->isTimer) return !t->dead;
    return false;
}

void World::AddTimer(Component& owner, std::function<void()> fn, float delay, float period) {
    if (!owner.gameObject().activeInHierarchy()) return;
    auto task = std::make_unique<Task>();
    task->id = nextRoutineId_++;
    task->owner = &owner;
    task->isTimer = true;
    task->fn = std::move(fn);
    // Measured in scaled game time; a negative delay counts as 0. A period of 0 or less makes the
    // timer fire once.
    task->nextAt = frameTime_ + std::max(0.0f, delay);
    task->period = period;
    tasks_.push_back(std::move(task));
}

void World::CancelTimersOf(const Component& owner) {
    for (auto& t : tasks_)
        if (t->isTimer && t->owner.Get() == &owner) t->dead = true;
}

void World::RunTasks() {
    // Tasks added while this loop runs lie beyond the count and wait for the next frame.
    const size_t count = tasks_.size();
    ++runningTasks_;
    for (size_t i = 0; i < count; ++i) {
        Task* t = tasks_[i].get();
        if (t->dead) continue;
        Component* owner = t->owner.Get();
        // Tasks end with their owner, or when its object is inactive; merely disabling the owner
        // does not stop them.
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            t->dead = true;
            continue;
        }
        if (t->isTimer) {
            if (frameTime_ < t->nextAt) continue;
            // The next time is counted from the due time, not from now, so the period does not
            // drift. A timer fires at most once per frame: due at 0.1 with period 0.1, it fires
            // once at 0.35, moves to 0.2 and catches up in later frames.
            if (t->period > 0.0f)
                t->nextAt += t->period;
            else
                t->dead = true;
            t->fn();
            continue;
        }
        const RoutineWait& w = t->routine.Wait();
        bool due = false;
        switch (w.kind) {
            case RoutineWait::Kind::NextFrame: due = time_.frameCount > t->waitFrame; break;
            case RoutineWait::Kind::GameTime: due = frameTime_ >= w.until; break;
            case RoutineWait::Kind::RealTime: due = time_.unscaledTime >= w.until; break;
            // Polled once per frame; an empty condition counts as met.
            case RoutineWait::Kind::Until: due = !w.condition || w.condition(); break;
        }
        if (!due) continue;
        t->routine.Resume();
        t->waitFrame = time_.frameCount;
        if (t->routine.Done()) t->dead = true;
    }
    --runningTasks_;
    // Swept only at the outermost level, since erasing would shift entries under a loop still
    // running.
    if (runningTasks_ == 0) std::erase_if(tasks_, [](const std::unique_ptr<Task>& t) { return t->dead; });
}

// --- shorthands --------------------------------------------------------------

GameObject* Instantiate(const Template& tpl, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    // Creation goes to the current world, whereas the destroy calls below use the world the object
    // belongs to, which may be another one.
    return World::Current().Instantiate(tpl, position, rotation, parent);
}
GameObject* Instantiate(const Template& tpl, Transform* parent) { return World::Current().Instantiate(tpl, parent); }
void Destroy(GameObject& go) { go.world().Destroy(go); }
void Destroy(GameObject& go, float delay) { go.world().Destroy(go, delay); }
void Destroy(Component& c) { c.world().Destroy(c); }
void DestroyImmediate(GameObject& go) { go.world().DestroyImmediate(go); }
void DontDestroyOnLoad(GameObject& go) { go.world().DontDestroyOnLoad(go); }

}  // namespace engine
