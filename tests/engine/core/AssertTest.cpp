// Programmer errors stop the process at the place they happen, with a line
// that says what was broken.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct FrameInUpdate : Component {
    void Update() override { world().Frame(0.02f); }
};

struct SceneLoadInUpdate : Component {
    void Update() override { world().LoadSceneNow(0); }
};

// Switches a sibling off and on again from its own removal hook: the sibling,
// already disabled for the removal, comes back enabled to its OnDestroy.
struct SiblingReenabler : Component {
    Handle<Component> sibling;
    void OnDestroy() override {
        sibling->SetEnabled(false);
        sibling->SetEnabled(true);
    }
};

// Deactivates and reactivates its dying object: it would wake again after its OnDestroy.
struct Reviver : Component {
    void OnDestroy() override {
        gameObject().SetActive(false);
        gameObject().SetActive(true);
    }
};

struct Case {
    const char* name;
    std::function<void()> run;
    const char* message;  // a regular expression over standard error
};

void RunOneFrameWith(const std::function<void(GameObject&)>& add) {
    World world;
    world.RegisterScene("s", [](World&) {});
    add(world.CreateGameObject("object"));
    world.Frame(0.02f);
}

void DestroyAndRemove(const std::function<void(GameObject&)>& add) {
    World world;
    GameObject& go = world.CreateGameObject("dying");
    add(go);
    world.Destroy(go);
    world.Frame(0.02f);
}

}  // namespace

TEST(Assert, ProgrammerErrorsAbortNamingWhatWasBroken) {
    if (!kAssertsEnabled) GTEST_SKIP() << "assertions are compiled out of this build";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<Case> cases = {
        {"re-entrant frame", [] { RunOneFrameWith([](GameObject& go) { go.AddComponent<FrameInUpdate>(); }); },
         "World::Frame called from inside a frame"},
        {"scene torn down mid-frame",
         [] { RunOneFrameWith([](GameObject& go) { go.AddComponent<SceneLoadInUpdate>(); }); },
         "LoadSceneNow called from inside a frame"},
        {"removed object through a handle",
         [] {
             World world;
             GameObject& go = world.CreateGameObject("gone");
             const Handle<GameObject> held(&go);
             world.DestroyImmediate(go);
             (void)held->name();
         },
         "handle dereferenced after its object was removed"},
        {"removed component through a handle",
         [] {
             World world;
             GameObject& go = world.CreateGameObject("host");
             const Handle<Component> held(&go.AddComponent<Component>());
             world.Destroy(*held);
             world.Frame(0.02f);
             (*held).SetEnabled(false);
         },
         "handle dereferenced after its object was removed"},
        {"removal hook re-enables a sibling",
         [] {
             DestroyAndRemove([](GameObject& go) {
                 auto& first = go.AddComponent<SiblingReenabler>();
                 first.sibling = &go.AddComponent<Component>();
             });
         },
         "hook order broken: OnDestroy of an enabled component"},
        {"removal hook revives its object", [] { DestroyAndRemove([](GameObject& go) { go.AddComponent<Reviver>(); }); },
         "hook order broken: Awake after OnDestroy"},
    };
    for (const Case& c : cases) EXPECT_DEATH(c.run(), c.message) << c.name;
}
