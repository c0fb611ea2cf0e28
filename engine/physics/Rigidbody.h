#pragma once
// A body that makes its colliders (on its object and below) report contacts.
// Nothing is solved dynamically: a body moves by MovePosition/MoveRotation,
// applied in the next physics step before contacts are detected, or, in a
// step without a move request, by its velocity and angular velocity.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    Vector3 position() const;
    Quaternion rotation() const;
    const Vector3& velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v) { velocity_ = v; }
    // Radians per second about each world axis.
    const Vector3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& w) { angularVelocity_ = w; }

    // The last request of a step wins.
    void MovePosition(const Vector3& p) { pendingPosition_ = p; }
    void MoveRotation(const Quaternion& r) { pendingRotation_ = r; }
    bool hasPendingMove() const { return pendingPosition_.has_value() || pendingRotation_.has_value(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Vector3 velocity_{0.0f};
    Vector3 angularVelocity_{0.0f};
    std::optional<Vector3> pendingPosition_;
    std::optional<Quaternion> pendingRotation_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
