#pragma once
// The navigation of one World: a Recast navigation mesh and a DetourCrowd of
// agents. Created on first use through world.GetSystem<Navigation>().
//
// The mesh is built from the NavMeshSource and NavMeshObstacle components of
// the world plus any geometry added here: automatically after a scene has been
// loaded (when there is any), or on request with Build() (a level that lays
// out new ground calls it after building the level). A rebuild puts every
// agent back on the new mesh where it stands and keeps its destination.
//
// Agents move in the frame-update phase (WorldSystem::OnUpdate, after every
// component's Update), by the scaled frame time. The crowd's two halves
// step in turn (both in a frame longer than 1/40 s), each by the time since
// its last step; in a frame between its steps an object moves on along its
// agent's velocity.
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class NavMeshAgent;

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  // the mesh keeps this far from edges and obstacles
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
};

class Navigation : public WorldSystem {
public:
    explicit Navigation(World& world);
    ~Navigation() override;

    void OnSceneLoaded() override;
    void OnUpdate() override;

    NavMeshBuildSettings settings;

    // Extra ground and obstacles in world space, beside the components.
    void AddGroundRectangle(const Vector3& center, const Vector2& size, float yawDegrees = 0.0f);
    void AddGroundTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices);
    void AddObstacleBox(const Vector3& center, const Vector3& size, float yawDegrees = 0.0f);
    void ClearGeometry();

    // Builds the mesh; false (and no mesh) when there is no walkable ground.
    bool Build();
    bool HasMesh() const;
    // The mesh point nearest `position` within maxDistance (horizontally and vertically).
    bool SamplePosition(const Vector3& position, Vector3& hit, float maxDistance) const;
    // Corner points of the shortest path on the mesh; false when either end is off it.
    bool CalculatePath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners) const;

    // Steps the crowd by dt now, whatever time has passed since its last step
    // (the frame does it in OnUpdate; benchmarks and tools call this).
    void UpdateAgents(float dt);
    int AgentCount() const;

    struct Impl;

private:
    friend class NavMeshAgent;
    void AddAgent(NavMeshAgent& a);
    void RemoveAgent(NavMeshAgent& a);
    void PlaceAgent(NavMeshAgent& a, const Vector3& at);
    void UpdateParams(NavMeshAgent& a);
    bool RequestTarget(NavMeshAgent& a, const Vector3& target);
    void StopAgent(NavMeshAgent& a);
    float RemainingDistance(const NavMeshAgent& a) const;
    Vector3 Velocity(const NavMeshAgent& a) const;
    bool PathPending(const NavMeshAgent& a) const;
    void ReseatMoved();
    void StepHalf(int half);
    void StepCrowd(float dt);
    void WriteBack(float dt);

    World& world_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
