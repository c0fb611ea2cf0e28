/*
 * Loads the next scene once, `delay` after this component starts.
 */
#include "kit/SceneSwitcher.h"

#include "kit/UtilsScene.h"

namespace Oskvane::GameKit {

void SceneSwitcher::Start() {
    Invoke([] { Utils::SceneManagement::LoadSceneNext(); }, delay);
}

}  // namespace Oskvane::GameKit
