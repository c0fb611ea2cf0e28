#pragma once
// An agent that walks the navigation mesh as one of a crowd (other agents are
// avoided). Navigation moves it in the frame-update phase, after every
// component's Update, and writes its object's position and, with
// updateRotation, turns the object towards its motion at angularSpeed.
// Setting the object's position elsewhere moves the agent there (to the
// nearest point on the mesh) at the next update.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Navigation;

class NavMeshAgent : public Component {
public:
    ~NavMeshAgent() override;

    float speed() const { return speed_; }
    float acceleration() const { return acceleration_; }
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    float radius() const { return radius_; }
    float height() const { return height_; }
    float stoppingDistance() const { return stoppingDistance_; }
    void SetSpeed(float v);
    void SetAcceleration(float v);
    void SetAngularSpeed(float v);
    void SetRadius(float v);
    void SetHeight(float v);
    void SetStoppingDistance(float v);
    bool updateRotation = true;

    // Walks to the point on the mesh nearest `target`. False (and no change)
    // when there is no mesh or the agent or the target is too far from it.
    bool SetDestination(const Vector3& target);
    const Vector3& destination() const { return destination_; }
    bool hasPath() const { return hasDestination_; }
    // True between SetDestination and the crowd update that plans the path.
    bool pathPending() const;
    void ResetPath();

    // Stopped, the agent stands where it is (velocity zero at once) and keeps
    // its destination; cleared, it walks on.
    bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);

    // Puts the agent at the mesh point nearest `position` without walking; the
    // path is dropped. False when no mesh point is near.
    bool Warp(const Vector3& position);

    // Along the path to the destination; 0 without one.
    float remainingDistance() const;
    Vector3 velocity() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    void PushParams();

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stoppingDistance_ = 0.0f;
    Vector3 destination_{0.0f};
    bool hasDestination_ = false;
    bool stopped_ = false;
    bool arrived_ = false;
    Navigation* nav_ = nullptr;  // set while enabled
    int crowdIndex_ = -1;        // -1 while off the mesh
    Vector3 written_{0.0f};      // position last written to the transform
};

}  // namespace engine
