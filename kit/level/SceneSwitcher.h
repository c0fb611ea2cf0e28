#pragma once
// Loads the next scene in the build `delay` seconds of game time after it starts.
#include "engine/core/Component.h"

namespace Oskvane::GameKit {

class SceneSwitcher : public engine::Component {
public:
    float delay = 0.0f;
    void Start() override;
};

}  // namespace Oskvane::GameKit
