// Agents on a navigation mesh: paths round obstacles, stopping, warping, crowds.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/Navigation.h"

using namespace engine;

namespace {

float Flat(const Vector3& a, const Vector3& b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }

// A track 8 wide and 30 long (x in [-4, 4], z in [0, 30]) with a wall across
// it at z = 10 that leaves a gap on the right (x in [2.5, 4]).
class Nav : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& ground = world.CreateGameObject("ground");
        ground.transform().SetPosition({0, 0, 15});
        ground.AddComponent<NavMeshSource>().size = {8, 30};
        GameObject& wall = world.CreateGameObject("wall");
        wall.transform().SetPosition({-0.75f, 0.5f, 10});
        auto& ob = wall.AddComponent<NavMeshObstacle>();
        ob.size = {6.5f, 1, 1};
        ASSERT_TRUE(nav().Build());
    }
    Navigation& nav() { return world.GetSystem<Navigation>(); }
    NavMeshAgent& Agent(const char* name, const Vector3& at) {
        GameObject& go = world.CreateGameObject(name);
        go.transform().SetPosition(at);
        return go.AddComponent<NavMeshAgent>();
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) world.Frame(0.02f);
    }
    World world;
};

}  // namespace

TEST_F(Nav, AgentWalksRoundTheObstacleToItsDestination) {
    NavMeshAgent& a = Agent("a", {0, 0, 2});
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.SetDestination({0, 0, 18}));
    world.Frame(0.02f);
    EXPECT_GT(a.remainingDistance(), 16.5f);  // the way round is longer than the straight line
    bool crossedWall = false;
    float maxSpeed = 0.0f;
    for (int i = 0; i < 600; ++i) {
        world.Frame(0.02f);
        const Vector3 p = a.transform().position();
        if (std::abs(p.z - 10.0f) < 0.5f && p.x < 2.5f) crossedWall = true;
        maxSpeed = std::max(maxSpeed, glm::length(a.velocity()));
    }
    EXPECT_FALSE(crossedWall);
    EXPECT_LT(Flat(a.transform().position(), {0, 0, 18}), 0.1f);
    EXPECT_LT(a.remainingDistance(), 0.1f);
    EXPECT_LT(glm::length(a.velocity()), 0.05f);
    EXPECT_LE(maxSpeed, a.speed() + 1e-3f);
    // It faces where it walked: the last leg runs towards +z and -x.
    EXPECT_LT(a.transform().forward().x, 0.0f);

    std::vector<Vector3> corners;
    ASSERT_TRUE(nav().CalculatePath({0, 0, 2}, {0, 0, 18}, corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_GT(corners[1].x, 2.0f);  // first turn at the gap
}

TEST_F(Nav, StopsWhereItStandsAndResumes) {
    NavMeshAgent& a = Agent("a", {3, 0, 12});
    ASSERT_TRUE(a.SetDestination({3, 0, 28}));
    Run(1.0f);
    const Vector3 at = a.transform().position();
    EXPECT_GT(at.z, 13.0f);
    a.SetIsStopped(true);
    EXPECT_EQ(a.velocity(), Vector3(0.0f));
    Run(1.0f);
    EXPECT_LT(Flat(a.transform().position(), at), 1e-3f);
    EXPECT_TRUE(a.hasPath());
    EXPECT_NEAR(a.remainingDistance(), 28.0f - at.z, 0.05f);
    a.SetIsStopped(false);
    Run(6.0f);
    EXPECT_LT(Flat(a.transform().position(), {3, 0, 28}), 0.1f);
}

TEST_F(Nav, StoppingDistanceEndsTheWalkEarly) {
    NavMeshAgent& a = Agent("a", {3, 0, 12});
    a.SetStoppingDistance(2.0f);
    ASSERT_TRUE(a.SetDestination({3, 0, 20}));
    Run(5.0f);
    const float left = Flat(a.transform().position(), {3, 0, 20});
    EXPECT_GT(left, 1.5f);
    EXPECT_LT(left, 2.1f);
    EXPECT_LT(glm::length(a.velocity()), 0.05f);
}

TEST_F(Nav, WarpPlacesWithoutWalkingAndRefusesPointsOffTheMesh) {
    NavMeshAgent& a = Agent("a", {0, 0, 2});
    ASSERT_TRUE(a.SetDestination({0, 0, 25}));
    Run(0.2f);
    ASSERT_TRUE(a.Warp({-3, 0.3f, 20}));
    EXPECT_LT(Flat(a.transform().position(), {-3, 0, 20}), 1e-3f);
    EXPECT_NEAR(a.transform().position().y, 0.0f, 0.2f);  // on the ground
    EXPECT_FALSE(a.hasPath());
    Run(0.5f);
    EXPECT_LT(Flat(a.transform().position(), {-3, 0, 20}), 1e-3f);

    LogCapture capture;
    EXPECT_FALSE(a.Warp({50, 0, 20}));
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.SetDestination({0, 0, 5}));
    // Moving the object back over the mesh does not reseat an agent that is
    // off it; a warp does.
    EXPECT_TRUE(a.Warp({0, 0, 5}));
}

TEST_F(Nav, MovingTheObjectMovesTheAgent) {
    NavMeshAgent& a = Agent("a", {0, 0, 2});
    a.transform().SetPosition({3, 0, 25});
    world.Frame(0.02f);
    EXPECT_LT(Flat(a.transform().position(), {3, 0, 25}), 1e-3f);
    ASSERT_TRUE(a.SetDestination({3, 0, 28}));
    Run(2.0f);
    EXPECT_LT(Flat(a.transform().position(), {3, 0, 28}), 0.1f);
}

TEST_F(Nav, AgentsInACrowdPassEachOther) {
    NavMeshAgent& a = Agent("a", {0, 0, 14});
    NavMeshAgent& b = Agent("b", {0, 0, 26});
    ASSERT_TRUE(a.SetDestination({0, 0, 26}));
    ASSERT_TRUE(b.SetDestination({0, 0, 14}));
    float closest = 1e9f;
    for (int i = 0; i < 400; ++i) {
        world.Frame(0.02f);
        closest = std::min(closest, Flat(a.transform().position(), b.transform().position()));
    }
    EXPECT_GT(closest, 0.6f);  // radii 0.5 each: they swerve instead of walking through
    EXPECT_LT(Flat(a.transform().position(), {0, 0, 26}), 0.3f);
    EXPECT_LT(Flat(b.transform().position(), {0, 0, 14}), 0.3f);
}

// The crowd's halves step in turn (both in slow frames); every walking
// object still moves each frame by its speed, not in jerks every other frame.
TEST_F(Nav, WalkersMoveEveryFrameAtTheirSpeedWhicheverHalfSteps) {
    NavMeshAgent& a = Agent("a", {3, 0, 12});
    NavMeshAgent& b = Agent("b", {-3, 0, 12});
    for (const float dt : {1.0f / 60.0f, 0.05f}) {
        SCOPED_TRACE(dt);
        ASSERT_TRUE(a.Warp({3, 0, 12}));
        ASSERT_TRUE(b.Warp({-3, 0, 12}));
        ASSERT_TRUE(a.SetDestination({3, 0, 28}));
        ASSERT_TRUE(b.SetDestination({-3, 0, 28}));
        for (float t = 0; t < 1.0f; t += dt) world.Frame(dt);  // up to speed
        for (int frame = 0; frame < 12; ++frame) {
            const Vector3 wasA = a.transform().position(), wasB = b.transform().position();
            world.Frame(dt);
            EXPECT_NEAR(Flat(a.transform().position(), wasA), a.speed() * dt, 0.1f * a.speed() * dt) << frame;
            EXPECT_NEAR(Flat(b.transform().position(), wasB), b.speed() * dt, 0.1f * b.speed() * dt) << frame;
        }
    }
}

// Agents never sent anywhere skip the avoidance sampling; they still stand in
// the others' way, and once sent they steer round others again.
TEST_F(Nav, WaitingAgentsAreObstaclesAndWalkWhenSent) {
    NavMeshAgent& waiting = Agent("waiting", {0, 0, 20});
    NavMeshAgent& other = Agent("other", {0, 0, 25});
    NavMeshAgent& walker = Agent("walker", {0, 0, 14});
    ASSERT_TRUE(walker.SetDestination({3, 0, 26}));
    float closest = 1e9f;
    for (int i = 0; i < 400; ++i) {
        world.Frame(0.02f);
        closest = std::min(closest, Flat(walker.transform().position(), waiting.transform().position()));
    }
    EXPECT_GT(closest, 0.6f);
    EXPECT_LT(Flat(walker.transform().position(), {3, 0, 26}), 0.3f);
    EXPECT_LT(Flat(waiting.transform().position(), {0, 0, 20}), 0.6f);  // at most nudged aside

    // Head-on, as the crowd test's pair.
    ASSERT_TRUE(waiting.SetDestination({0, 0, 27}));
    ASSERT_TRUE(other.SetDestination({0, 0, 16}));
    closest = 1e9f;
    for (int i = 0; i < 400; ++i) {
        world.Frame(0.02f);
        closest = std::min(closest, Flat(waiting.transform().position(), other.transform().position()));
    }
    EXPECT_GT(closest, 0.6f);
    EXPECT_LT(Flat(waiting.transform().position(), {0, 0, 27}), 0.3f);
    EXPECT_LT(Flat(other.transform().position(), {0, 0, 16}), 0.3f);
}

TEST(NavScene, MeshIsBuiltFromTheSceneGroundWhenItLoads) {
    World world;
    world.RegisterScene("arena", [](World& w) {
        GameObject& ground = w.CreateGameObject("ground");
        auto& src = ground.AddComponent<NavMeshSource>();
        src.kind = NavMeshSource::Kind::Triangles;
        // A 20 x 20 square as two triangles wound opposite ways.
        src.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
        src.indices = {0, 1, 2, 0, 3, 2, 7, 8, 9};  // the last one is out of range and skipped
        GameObject& z = w.CreateGameObject("zombie");
        z.transform().SetPosition({5, 0, 5});
        z.AddComponent<NavMeshAgent>();
    });
    LogCapture capture;  // the agent is enabled before the mesh exists
    world.LoadSceneNow(0);
    Navigation& nav = world.GetSystem<Navigation>();
    ASSERT_TRUE(nav.HasMesh());
    auto* agent = world.Find("zombie")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({-5, 0, -5}));
    for (int i = 0; i < 300; ++i) world.Frame(0.02f);
    EXPECT_LT(Flat(agent->transform().position(), {-5, 0, -5}), 0.1f);

    Vector3 hit;
    EXPECT_TRUE(nav.SamplePosition({0, 1, 0}, hit, 2.0f));
    EXPECT_FALSE(nav.SamplePosition({30, 0, 0}, hit, 2.0f));
}

TEST(NavScene, NoGroundMeansNoMeshAndIdleAgents) {
    World world;
    LogCapture capture;
    EXPECT_FALSE(world.GetSystem<Navigation>().Build());
    GameObject& go = world.CreateGameObject("a");
    auto& agent = go.AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    world.Frame(0.02f);
    EXPECT_EQ(go.transform().position(), Vector3(0.0f));
}
