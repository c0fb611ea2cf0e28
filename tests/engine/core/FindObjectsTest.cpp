// FindObjectsOfType keeps a list per type once asked: what joins, leaves or
// changes activity afterwards must show exactly as a full scan would show it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
// A second base ahead of Component, so the cast moves the pointer.
struct Mixin {
    virtual ~Mixin() = default;
    int tag = 7;
};
struct Mixed : Mixin, Base {};

template <class T>
std::vector<T*> Scan(World& world, bool includeInactive = false) {
    std::vector<T*> out;
    for (const auto& go : world.Objects())
        if (go->IsAlive() && (includeInactive || go->activeInHierarchy()))
            for (const auto& c : go->components())
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

}  // namespace

TEST(FindObjects, ListKeptAfterTheFirstQueryFollowsTheWorld) {
    World world;
    Base& first = world.CreateGameObject("a").AddComponent<Base>();
    world.CreateGameObject("b").AddComponent<Other>();
    ASSERT_EQ(world.FindObjectsOfType<Base>(), (std::vector<Base*>{&first}));

    // Joining after the query, in creation order, derived types included.
    GameObject& c = world.CreateGameObject("c");
    Derived& derived = c.AddComponent<Derived>();
    Mixed& mixed = world.CreateGameObject("d").AddComponent<Mixed>();
    const std::vector<Base*> all{&first, &derived, &mixed};
    EXPECT_EQ(world.FindObjectsOfType<Base>(), all);
    EXPECT_EQ(world.FindObjectsOfType<Base>(), Scan<Base>(world));
    EXPECT_EQ(world.FindObjectsOfType<Mixin>().at(0)->tag, 7);

    // Inactive: left out unless asked for.
    c.SetActive(false);
    EXPECT_EQ(world.FindObjectsOfType<Base>(), (std::vector<Base*>{&first, &mixed}));
    EXPECT_EQ(world.FindObjectsOfType<Base>(true), all);
    c.SetActive(true);

    // A component marked for removal is gone at once; an object at the end of the frame.
    world.Destroy(derived);
    EXPECT_EQ(world.FindObjectsOfType<Base>(), (std::vector<Base*>{&first, &mixed}));
    world.Destroy(first.gameObject());
    world.Frame(0.02f);
    EXPECT_EQ(world.FindObjectsOfType<Base>(), (std::vector<Base*>{&mixed}));
    EXPECT_EQ(world.FindObjectsOfType<Base>(), Scan<Base>(world));

    // A new component after removals lands at the end.
    Derived& late = world.CreateGameObject("e").AddComponent<Derived>();
    EXPECT_EQ(world.FindObjectsOfType<Base>(), (std::vector<Base*>{&mixed, &late}));
    EXPECT_EQ(world.FindObjectsOfType<Other>(), Scan<Other>(world));
}
