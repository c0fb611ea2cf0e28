#pragma once
#include "engine/core/World.h"

namespace app::testing {

// Quits the world when the test leaves it, so that its scene's components
// leave the static events (a world destroyed without Quit keeps them there).
class QuitOnExit {
public:
    explicit QuitOnExit(engine::World& world) : world_(world) {}
    ~QuitOnExit() { world_.Quit(); }
    QuitOnExit(const QuitOnExit&) = delete;
    QuitOnExit& operator=(const QuitOnExit&) = delete;

private:
    engine::World& world_;
};

}  // namespace app::testing
