/*
 * Reads an entry's id from its object's name and copies the entry's template into the current
 * world.
 */
#include "kit/templates/DBEntryMono.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace Oskvane::GameKit {

const std::string& DBEntryMono::Id() const { return gameObject().name(); }

engine::GameObject* InstantiateEntryObject(const DBEntryMono& entry, const engine::Vector3& position,
                                           const engine::Quaternion& rotation, engine::Transform* parent) {
    // Locking the weak reference keeps the template alive during the copy; it is empty when none
    // was set or the template has gone.
    const std::shared_ptr<const engine::Template> source = entry.SourceTemplate();
    if (!source || !engine::World::HasCurrent()) return nullptr;
    return engine::World::Current().Instantiate(*source, position, rotation, parent);
}

}  // namespace Oskvane::GameKit
