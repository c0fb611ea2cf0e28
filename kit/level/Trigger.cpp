#include "kit/level/Trigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Oskvane::GameKit {

void Trigger::Activate(const engine::AuthoredEvent<>& event, engine::Collider& other) {
    if (done_) return;
    for (const std::string& tag : tags) {
        if (!other.gameObject().CompareTag(tag)) continue;
        if (once) done_ = true;  // spent before the calls run, so a call that re-enters stays silent
        event.Invoke();
        return;
    }
}

}  // namespace Oskvane::GameKit
