// The frame and the contact delivery skip the hooks a component type does
// not override; they must never skip one that is, wherever the override sits.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct Plain : Component {};
struct Updating : Component {
    int updates = 0;
    void Update() override { ++updates; }
};
struct Below : Updating {};  // the override is a base's
struct Hidden : Component {
    int late = 0, fixed = 0;

private:
    void LateUpdate() override { ++late; }
    void FixedUpdate() override { ++fixed; }
};
struct Overloaded : Component {
    int updates = 0;
    void Update() override { ++updates; }
    void Update(int n) { updates += n; }
};

static_assert(HooksOf<Plain>() == 0);
static_assert(HooksOf<Updating>() == kUpdateHook);
static_assert(HooksOf<Below>() == kUpdateHook);
// Out of the engine's sight, or ambiguous: counted as overridden.
static_assert(HooksOf<Hidden>() == (kFixedUpdateHook | kLateUpdateHook));
static_assert(HooksOf<Overloaded>() & kUpdateHook);
struct Touching : Component {
    void OnTriggerEnter(Collider&) override {}
    void OnCollisionExit(Collider&) override {}
};
static_assert(HooksOf<Touching>() == (kTriggerEnterHook | kCollisionExitHook));

}  // namespace

TEST(FrameHooks, OverridesRunWhereverTheyAreDeclared) {
    World world;
    GameObject& go = world.CreateGameObject("unit");
    go.AddComponent<Plain>();
    Below& below = go.AddComponent<Below>();
    Hidden& hidden = go.AddComponent<Hidden>();
    Overloaded& overloaded = go.AddComponent<Overloaded>();
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);
    EXPECT_EQ(below.updates, 3);
    EXPECT_EQ(overloaded.updates, 3);
    EXPECT_EQ(hidden.late, 3);
    EXPECT_GE(hidden.fixed, 2);
}
