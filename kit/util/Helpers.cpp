#include "kit/util/Helpers.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Camera.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"

namespace Oskvane::GameKit::Utils::Helpers {

namespace {

engine::Handle<engine::Camera> mainCamera;
// Weak, so that the cache never keeps an unregistered mixer alive and so
// never hides that it is gone.
std::weak_ptr<engine::AudioMixer> mixer;

}  // namespace

engine::Camera* MainCamera() {
    if (!mainCamera) mainCamera = engine::Camera::main();
    return mainCamera.Get();
}

std::shared_ptr<engine::AudioMixer> Mixer() {
    std::shared_ptr<engine::AudioMixer> cached = mixer.lock();
    if (!cached) {
        cached = engine::Resources::Load<engine::AudioMixer>("Mixer");
        mixer = cached;
    }
    return cached;
}

void ResetForTests() {
    mainCamera.Reset();
    mixer.reset();
}

}  // namespace Oskvane::GameKit::Utils::Helpers
