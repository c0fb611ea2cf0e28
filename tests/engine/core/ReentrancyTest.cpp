// Hooks that change the scene graph while the World is walking it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Removes its own object at once from a removal hook.
struct SelfRemover : Component {
    // Picks the hook that does the removal, so one type covers both stages of teardown.
    bool inDisable;
    explicit SelfRemover(bool disable) : inDisable(disable) {}
    void OnDisable() override {
        // The object is already being removed when this runs, so the call re-enters a removal in
        // progress.
        if (inDisable) world().DestroyImmediate(gameObject());
    }
    void OnDestroy() override {
        if (!inDisable) world().DestroyImmediate(gameObject());
    }
};

// Removes another object at once when its own goes.
struct Takedown : Component {
    // A handle, because the victim may be gone first; Get then gives null and the hook does
    // nothing.
    Handle<GameObject> victim;
    void OnDestroy() override {
        if (GameObject* v = victim.Get()) world().DestroyImmediate(*v);
    }
};

}  // namespace

TEST(Reentrancy, RemovalHookMayRemoveItsOwnObjectAtOnce) {
    for (const bool inDisable : {true, false}) {
        World world;
        GameObject& root = world.CreateGameObject("root");
        root.AddComponent<SelfRemover>(inDisable);
        // The child removes itself too, so its removal is nested in that of its parent's tree.
        root.CreateChild("child").AddComponent<SelfRemover>(inDisable);
        world.Destroy(root);
        world.Frame(0.0f);
        EXPECT_TRUE(world.Objects().empty()) << "inDisable=" << inDisable;
    }
}

TEST(Reentrancy, QuitSurvivesAHookThatRemovesALaterRoot) {
    World world;
    GameObject& first = world.CreateGameObject("first");
    GameObject& second = world.CreateGameObject("second");
    // Quit reaches the first root while the second is still ahead of it. The hook then deletes
    // that second root, so a plain pointer to it kept for the walk would dangle.
    first.AddComponent<Takedown>().victim = &second;
    world.Quit();
    EXPECT_TRUE(world.Objects().empty());
}

TEST(Reentrancy, ReparentingInAwakeKeepsCreationBeforeEnabling) {
    // Static because the local structs below cannot use an automatic variable of the test. It
    // survives a repeated run of the test, hence the clear.
    static std::vector<std::string> trace;
    trace.clear();
    struct Mover : Component {
        Handle<GameObject> holder;
        void Awake() override {
            trace.push_back("mover.Awake");
            // Moves the object under another parent in the middle of its own Awake. The entries on
            // either side would show an OnEnable set off too early by the move.
            if (GameObject* h = holder.Get()) transform().SetParent(&h->transform());
            trace.push_back("mover.Awake done");
        }
        void OnEnable() override { trace.push_back("mover.OnEnable"); }
    };
    struct Other : Component {
        void Awake() override { trace.push_back("other.Awake"); }
        void OnEnable() override { trace.push_back("other.OnEnable"); }
    };
    World world;
    GameObject& holder = world.CreateGameObject("holder");
    // Mover is added first, so the move happens before Other has woken; Other must still get both
    // hooks, once each and in order.
    Template tpl("T", [&holder](GameObject& root) {
        root.AddComponent<Mover>().holder = &holder;
        root.AddComponent<Other>();
    });
    ASSERT_NE(world.Instantiate(tpl), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"mover.Awake", "mover.Awake done", "mover.OnEnable", "other.Awake",
                                               "other.OnEnable"}));
}

TEST(Reentrancy, WhatARemovalHookAddsToTheDyingTreeGoesWithIt) {
    // A death effect parented to the dying object, and a component added to it.
    struct Dier : Component {
        // Adds a child and a component when the teardown of this object has already begun. Both
        // must go with the object, though they were not there when it was marked.
        void OnDestroy() override {
            gameObject().CreateChild("effect").AddComponent<Component>();
            gameObject().AddComponent<Component>();
        }
    };
    World world;
    GameObject& unit = world.CreateGameObject("unit");
    unit.AddComponent<Dier>();
    world.Destroy(unit);
    world.Frame(0.0f);
    EXPECT_TRUE(world.Objects().empty());
    // Inactive objects are included, so a leftover cannot hide by being switched off.
    EXPECT_TRUE(world.FindObjectsOfType<Component>(true).empty());
    // One more frame would run into anything the dead tree had left in the world's lists.
    world.Frame(0.0f);
}
