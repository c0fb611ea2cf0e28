/*
 * Schedules the load at Start; the next index is worked out when the delay ends.
 */
#include "kit/level/SceneSwitcher.h"

#include "kit/level/UtilsScene.h"

namespace Oskvane::GameKit {

void SceneSwitcher::Start() {
    Invoke([] { Utils::SceneManagement::LoadSceneNext(); }, delay);
}

}  // namespace Oskvane::GameKit
