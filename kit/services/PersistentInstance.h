#pragma once
// The rule of the kit's process-wide services (Services, MusicManager,
// NotificationManager, Performancer): the first live copy becomes the
// instance and survives scene loads; a later copy removes its whole object at
// once, before any of its other start-up steps run.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Oskvane::GameKit {

enum class Detach { Yes, No };

// Call from Awake. Returns false for a later copy: its object, and `self`,
// no longer exist, so the caller must return at once.
template <class T>
bool ClaimPersistentInstance(engine::Handle<T>& instance, T& self, Detach detach = Detach::Yes) {
    if (instance && instance.Get() != &self) {
        self.world().DestroyImmediate(self.gameObject());
        return false;
    }
    instance = &self;
    if (detach == Detach::Yes) self.transform().SetParent(nullptr);
    self.world().DontDestroyOnLoad(self.gameObject());
    return true;
}

}  // namespace Oskvane::GameKit
