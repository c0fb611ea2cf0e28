/*
 * Polls the save state each frame and touches the banner only when it must change.
 */
#include "game/ui/SaveWarning.h"

#include "kit/progress/SaveLoad.h"

namespace Harrowmere {

void SaveWarning::Update() {
    const bool failing = Oskvane::GameKit::SaveLoad::SavesFailing();
    if (banner && banner->activeSelf() != failing) banner->SetActive(failing);
}

}  // namespace Harrowmere
