#include "kit/feedback/UtilsAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace Oskvane::GameKit::Utils {

void PlayAudio(const engine::AudioClipPtr& clip, float volume, float pitch) {
    if (!clip) return;
    engine::World& world = engine::World::Current();
    engine::GameObject& go = world.CreateGameObject(clip->name() + "_source");
    engine::AudioSource& source = go.AddComponent<engine::AudioSource>();
    source.SetSpatialBlend(0.0f);
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.SetClip(clip);
    source.Play();
    world.Destroy(go, clip->length() + 1.0f);
}

}  // namespace Oskvane::GameKit::Utils
