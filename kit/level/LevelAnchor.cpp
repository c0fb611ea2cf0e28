/*
 * Ties the subscription to the enabled state; LevelChanged is virtual, so the pointer registered
 * here reaches a derived override.
 */
#include "kit/level/LevelAnchor.h"

namespace Oskvane::GameKit {

void LevelAnchor::OnEnable() { LevelControllerBase::onLevelChanged.Add<&LevelAnchor::LevelChanged>(this); }

void LevelAnchor::OnDisable() { LevelControllerBase::onLevelChanged.Remove<&LevelAnchor::LevelChanged>(this); }

void LevelAnchor::LevelChanged(LevelControllerBase* /*controller*/) {}

}  // namespace Oskvane::GameKit
