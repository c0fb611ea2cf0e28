#pragma once
// Position, rotation and scale of a game object relative to its parent.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// The frame an axis or offset is given in.
enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(const Quaternion& r) {
        localRotation_ = r;
        Changed();
    }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Changed();
    }
    Vector3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    // World space.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);

    Vector3 forward() const { return rotation() * kForward; }
    Vector3 right() const { return rotation() * kRight; }
    Vector3 up() const { return rotation() * kUp; }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    // Turns the object by `degrees` about `axis` (normalised here; a zero axis
    // turns nothing), given in the object's own frame (Self: the turn is
    // applied before the current rotation) or in world space.
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    // Turns the object so that its forward axis points at `target`.
    void LookAt(const Vector3& target, const Vector3& up = kUp);

    // Hierarchy. With `worldPositionStays` the object keeps its world pose.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Direct child by name, or a path "a/b/c" of names; nullptr when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Grows with every change of any transform's pose or parent, so that a
    // cache of world poses (physics) knows when it may be stale.
    static std::uint64_t ChangeCount() { return changeCount_; }
    // The change count at the latest change of this transform or of any of
    // its parents: the world pose is as it was at any count at or above it.
    std::uint64_t PoseChangedAt() const {
        std::uint64_t at = changedAt_;
        for (const Transform* t = parent_; t; t = t->parent_) at = std::max(at, t->changedAt_);
        return at;
    }

private:
    friend class GameObject;
    friend class World;
    void DetachChild(Transform* child);
    void Changed() { changedAt_ = ++changeCount_; }

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_ = IdentityRotation();
    Vector3 localScale_{1.0f};
    std::uint64_t changedAt_ = 0;
    static inline std::uint64_t changeCount_ = 0;
};

}  // namespace engine
