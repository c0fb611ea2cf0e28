#pragma once
// Base of components that react to each loaded level: while enabled,
// LevelChanged runs on LevelControllerBase::onLevelChanged. A derived anchor
// overrides LevelChanged (and calls the base OnEnable/OnDisable if it
// overrides those).
#include "engine/core/Component.h"
#include "kit/level/LevelControllerBase.h"

namespace Oskvane::GameKit {

class LevelAnchor : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    // The base does nothing.
    virtual void LevelChanged(LevelControllerBase* controller);
};

}  // namespace Oskvane::GameKit
