/*
 * Stores each pose relative to the parent and works out world values on demand by walking up the
 * parent chain, so moving a parent moves its whole subtree with no stored world pose to refresh.
 * World setters go the other way, turning their argument into the parent's frame before storing
 * it. Parent pointers and child lists describe the same links from both ends, so reparenting has
 * to update both.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"

namespace engine {

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis and ignores rotation, so under a rotated, unevenly scaled parent
// it can differ from the scale in the matrix.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Changed();
}

void Transform::SetRotation(const Quaternion& r) {
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * r : r;
    Changed();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Vector3 local = localPosition_ + localRotation_ * (localScale_ * p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes each level from the root down. With local position x = 1, scale 2 and no rotation,
// TransformPoint takes x = 3 to 7, and this returns (7 - 1) / 2 = 3. An axis scaled to zero yields
// 0 instead of dividing by zero.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    const Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 dir = target - position();
    if (glm::length(dir) > 1e-6f) SetRotation(LookRotation(dir, up));
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    const float len = glm::length(axis);
    if (len < 1e-6f) return;
    const Quaternion turn = portable::AngleAxis(glm::radians(degrees), axis / len);
    // Multiplying on the right turns about the object's own axes, on the left about world axes.
    // Normalising keeps rounding errors from building up over repeated turns.
    if (relativeTo == Space::Self)
        SetLocalRotation(glm::normalize(localRotation_ * turn));
    else
        SetRotation(glm::normalize(turn * rotation()));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    // Read before the parent changes, since these values and the activity come through the old
    // parent chain.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = owner_->activeInHierarchy();
    if (parent_) parent_->DetachChild(this);
    parent_ = newParent;
    Changed();
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : v; };
        // World scale 2 under a parent of scale 4 gives local scale 0.5. Where the parent's scale
        // is zero, the world value is kept as the local one.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    // Only a change of activity runs hooks: a move inside Awake must not
    // enable components (its own included) before their creation steps end.
    if (owner_->activeInHierarchy() != wasActive) owner_->OnParentChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the erase, so the index counts the remaining siblings: of three children,
    // index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// An empty path returns this transform. Among siblings sharing a name the first is followed, with
// no second try if the rest of the path fails there.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : at->children_) {
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

// Also true for the transform itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Keeps the order of the other children and leaves the child's own parent pointer to the caller.
void Transform::DetachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

}  // namespace engine
