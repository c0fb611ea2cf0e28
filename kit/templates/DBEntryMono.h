#pragma once
// The database entry placed on a template's root object. Its id is the name
// of its object, which for a template is the template's name in its folder.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "kit/templates/IEntry.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

namespace Oskvane::GameKit {

class DBEntryMono : public engine::Component, public IEntry {
public:
    bool count = true;

    bool Count() const override { return count; }
    const std::string& Id() const;

    // The template this entry was loaded from (or copied from); none for an
    // entry that was built by hand.
    std::shared_ptr<const engine::Template> SourceTemplate() const { return source_.lock(); }
    void SetSourceTemplate(const std::shared_ptr<const engine::Template>& source) const { source_ = source; }

private:
    // Bookkeeping only: lets a read-only table row be copied into the scene.
    mutable std::weak_ptr<const engine::Template> source_;
};

// Creates a copy of the template `entry` belongs to in the current world and
// returns the copy's first component of type T (the counterpart of `entry`,
// which a table found as the template's first T, whatever other entries its
// root carries before it), or nullptr when `entry` has no template, the copy
// has no T, or it destroyed itself while being created.
template <class T>
T* InstantiateEntry(const T& entry, const engine::Vector3& position, const engine::Quaternion& rotation,
                    engine::Transform* parent = nullptr);

// Untyped core of InstantiateEntry: the copy's root, or nullptr.
engine::GameObject* InstantiateEntryObject(const DBEntryMono& entry, const engine::Vector3& position,
                                           const engine::Quaternion& rotation, engine::Transform* parent);

template <class T>
T* InstantiateEntry(const T& entry, const engine::Vector3& position, const engine::Quaternion& rotation,
                    engine::Transform* parent) {
    engine::GameObject* root = InstantiateEntryObject(entry, position, rotation, parent);
    T* copy = root ? root->GetComponent<T>() : nullptr;
    if (copy) copy->SetSourceTemplate(entry.SourceTemplate());
    return copy;
}

}  // namespace Oskvane::GameKit
