// One physics step of the heaviest level: 160 unit capsules on bodies that
// move every step, 40 wall boxes, 40 bullets that each test their path with a
// line cast, 20 trigger volumes, along a track 8 wide and 100 long.
#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

// Walks a body along z by a fixed step per physics step. Leaving one end of the 100-long track
// puts it back at the other, 100.05 becoming 0.05, so the crowd neither drains away nor thins out
// however many iterations run.
struct Walker : Component {
    Vector3 step{0.0f};
    void FixedUpdate() override {
        Rigidbody* rb = GetComponent<Rigidbody>();
        Vector3 p = rb->position() + step;
        if (p.z > 100.0f) p.z -= 100.0f;
        if (p.z < 0.0f) p.z += 100.0f;
        rb->MovePosition(p);
    }
};

// Flies 0.3 forward per step and restarts from `start` once the next position would be more than 6
// past it, about 20 steps of 0.02 s. On the restart step the line cast runs backwards over the
// whole flight, so it is much longer than the usual 0.3.
struct Bullet : Component {
    Vector3 start{0.0f};
    int hits = 0;
    void FixedUpdate() override {
        Rigidbody* rb = GetComponent<Rigidbody>();
        const Vector3 from = rb->position();
        Vector3 to = from + Vector3(0, 0, 0.3f);  // 15 units per second
        if (to.z > start.z + 6.0f) to = start;    // a fresh shot after its 0.4 s
        rb->MovePosition(to);
        RaycastHit hit;
        // Only a solid collider stops the shot at the hit point; a trigger volume lets it carry on
        // to `to`.
        if (Physics::Linecast(from, to, hit) && !hit.collider->isTrigger()) rb->MovePosition(hit.point);
    }
    void OnCollisionEnter(Collider&) override { ++hits; }
    void OnTriggerEnter(Collider&) override { ++hits; }
};

// The fixed seed gives every repetition the same layout. Units and bullets draw from one sequence,
// so an extra draw for a unit moves everything placed after it.
void BuildScene(World& world) {
    Rng rng(7);
    for (int i = 0; i < 160; ++i) {
        GameObject& go = world.CreateGameObject("unit");
        go.transform().SetPosition({rng.Range(-3.5f, 3.5f), 1.0f, rng.Range(0.0f, 100.0f)});
        auto& cap = go.AddComponent<CapsuleCollider>();
        cap.SetRadius(0.5f);
        go.AddComponent<Rigidbody>();
        // 20 units go forward at 5 units per second against 140 coming back at 2.5, so the two
        // groups keep meeting.
        go.AddComponent<Walker>().step = {0.0f, 0.0f, i < 20 ? 0.1f : -0.05f};
    }
    for (int i = 0; i < 40; ++i) {
        GameObject& go = world.CreateGameObject("wall");
        go.SetTag("Wall");
        // Ten rows of four, x from -3 to 3 and z from 10 to 91; at 1.9 wide the boxes leave gaps
        // of 0.1.
        go.transform().SetPosition({-3.0f + static_cast<float>(i % 4) * 2.0f, 1.0f, 10.0f + static_cast<float>(i / 4) * 9.0f});
        go.AddComponent<BoxCollider>().SetSize({1.9f, 2.0f, 0.5f});
    }
    for (int i = 0; i < 40; ++i) {
        GameObject& go = world.CreateGameObject("bullet");
        const Vector3 start{rng.Range(-3.5f, 3.5f), 1.0f, rng.Range(0.0f, 90.0f)};
        go.transform().SetPosition(start);
        go.AddComponent<SphereCollider>().SetRadius(0.1f);
        go.AddComponent<Rigidbody>();
        go.AddComponent<Bullet>().start = start;
    }
    for (int i = 0; i < 20; ++i) {
        GameObject& go = world.CreateGameObject("zone");
        go.transform().SetPosition({0.0f, 1.0f, 5.0f * static_cast<float>(i)});
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize({8.0f, 2.0f, 1.0f});
        box.SetIsTrigger(true);
    }
    GameObject& ground = world.CreateGameObject("ground");
    ground.SetLayer(LayerMask::NameToLayer("Ground"));
    // Half the box's height below zero, which puts its top face at y = 0.
    ground.transform().SetPosition({0.0f, -0.5f, 50.0f});
    ground.AddComponent<BoxCollider>().SetSize({8.0f, 1.0f, 100.0f});
}

void BM_PhysicsStep(benchmark::State& state) {
    World world;
    BuildScene(world);
    for (int i = 0; i < 50; ++i) world.Frame(0.02f);  // settle: starts done, contacts established
    for (auto _ : state) world.Frame(0.02f);          // exactly one physics step per frame
    // Read once after the loop, so it is the count at the last step and not an average.
    state.counters["contacts"] = static_cast<double>(world.GetSystem<PhysicsWorld>().ContactCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The line casts alone, to see their share of the step.
void BM_Linecast(benchmark::State& state) {
    World world;
    BuildScene(world);
    world.Frame(0.02f);
    Rng rng(3);
    // The world is not stepped here, so the colliders stay put; the time includes the two random
    // draws for each cast.
    for (auto _ : state) {
        const Vector3 from{rng.Range(-3.5f, 3.5f), 1.0f, rng.Range(0.0f, 95.0f)};
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Linecast(from, from + Vector3(0, 0, 0.3f), hit));
    }
}
BENCHMARK(BM_Linecast);

}  // namespace

BENCHMARK_MAIN();
