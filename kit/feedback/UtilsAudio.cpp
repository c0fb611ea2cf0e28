/*
 * Supplies audio sources routed to the mixer's master group, either for an object that lacks one
 * or for a one-off sound on a temporary object.
 */
#include "kit/feedback/UtilsAudio.h"

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "kit/util/Helpers.h"

namespace Oskvane::GameKit::Utils {

namespace {

engine::AudioSource& AddRoutedSource(engine::GameObject& go) {
    engine::AudioSource& source = go.AddComponent<engine::AudioSource>();
    // Without a mixer the source is left unrouted.
    if (const std::shared_ptr<engine::AudioMixer> mixer = Helpers::Mixer())
        source.SetOutputAudioMixerGroup(mixer->master());
    return source;
}

}  // namespace

engine::AudioSource& EnsureAudioSource(engine::GameObject& go) {
    // An existing source is returned as it is, with its own routing.
    if (engine::AudioSource* authored = go.GetComponent<engine::AudioSource>()) return *authored;
    return AddRoutedSource(go);
}

void PlayAudio(const engine::AudioClipPtr& clip, float volume, float pitch) {
    if (!clip) return;
    engine::World& world = engine::World::Current();
    engine::GameObject& go = world.CreateGameObject(clip->name() + "_source");
    engine::AudioSource& source = AddRoutedSource(go);
    // Fully 2D, so the new object's position does not affect the sound.
    source.SetSpatialBlend(0.0f);
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.SetClip(clip);
    source.Play();
    // Removes the object a second after the clip's length: 3 seconds for a 2-second clip.
    world.Destroy(go, clip->length() + 1.0f);
}

}  // namespace Oskvane::GameKit::Utils
