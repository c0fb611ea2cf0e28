#pragma once
// Makes the saves durable whenever the player may be leaving: the world's
// pause, focus loss and quit, and each scene change. SaveLoad::Init attaches
// it to the world current at start-up.
#include "engine/core/World.h"

namespace Oskvane::GameKit {

class SaveFlushSystem final : public engine::WorldSystem {
public:
    explicit SaveFlushSystem(engine::World&) {}
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnSceneLoaded() override;
};

}  // namespace Oskvane::GameKit
