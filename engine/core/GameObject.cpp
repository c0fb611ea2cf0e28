/*
 * Carries out the changes to a scene node that its World must hear about: a switched active flag,
 * an attached component and a new parent each end in a call to the World.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor is enough to make the result false, whatever this object's own flag
    // says.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActivation(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Set before the World is told, so that hooks run by the registration already find the owner.
    ref.owner_ = this;
    components_.push_back(std::move(c));
    world_->RegisterComponent(ref);
}

bool GameObject::IsRemoved(const Component& c) { return c.removed_; }

void GameObject::SetHooks(Component& c, std::uint16_t hooks) { c.hooks_ = hooks; }

GameObject& GameObject::CreateChild(std::string childName) { return world_->CreateGameObject(std::move(childName), &transform_); }

void GameObject::OnParentChanged() {
    // Moving under an inactive parent (or out of one) changes what runs.
    if (IsAlive()) world_->RefreshActivation(*this);
}

}  // namespace engine
