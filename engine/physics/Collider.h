#pragma once
// Collision volumes. A collider follows its object's world position,
// rotation and scale, and takes part in physics while it is enabled and its
// object is active. Its attached rigid body is the nearest Rigidbody on its
// own object or an ancestor, resolved when the collider or the body is enabled.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule };

    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // Offset of the volume's centre in the object's local space (scaled with it).
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);

    Rigidbody* attachedRigidbody() const { return body_; }
    // Creation order of colliders; contacts are reported in this order.
    std::uint64_t creationOrder() const { return order_; }
    virtual Shape shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider();
    void MarkShapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool isTrigger_ = false;
    Vector3 center_{0.0f};
    std::uint64_t order_;
    Rigidbody* body_ = nullptr;            // kept current by PhysicsWorld
    PhysicsWorld* world_ = nullptr;        // set while registered
    PhysicsWorld* home_ = nullptr;         // the world it registered with first; told when it is freed
    void* entry_ = nullptr;                // PhysicsWorld's record
    std::vector<Collider*> ignored_;       // mutual: each side lists the other
};

class BoxCollider final : public Collider {
public:
    Shape shape() const override { return Shape::Box; }
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

private:
    Vector3 size_{1.0f};
};

class SphereCollider final : public Collider {
public:
    Shape shape() const override { return Shape::Sphere; }
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    Shape shape() const override { return Shape::Capsule; }
    enum Direction { X = 0, Y = 1, Z = 2 };
    float radius() const { return radius_; }
    // End to end, both caps included; below 2 x radius it is a sphere.
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = Y;
};

}  // namespace engine
