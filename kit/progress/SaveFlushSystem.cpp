/*
 * Flushes pending saves when the application pauses, loses focus or quits, and after a scene
 * loads; resuming or regaining focus does nothing.
 */
#include "kit/progress/SaveFlushSystem.h"

#include "kit/progress/SaveLoad.h"

namespace Oskvane::GameKit {

void SaveFlushSystem::OnApplicationPause(bool paused) {
    if (paused) SaveLoad::Flush();
}

void SaveFlushSystem::OnApplicationFocus(bool focused) {
    if (!focused) SaveLoad::Flush();
}

void SaveFlushSystem::OnApplicationQuit() { SaveLoad::Flush(); }

void SaveFlushSystem::OnSceneLoaded() { SaveLoad::Flush(); }

}  // namespace Oskvane::GameKit
