/*
 * AddEffectSound attaches the component and then fills its fields; Awake must run after that, or
 * it finds no clips and plays nothing.
 */
#include "content/EffectSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "kit/feedback/UtilsAudio.h"

namespace Harrowmere::Content {

void EffectSound::Awake() {
    if (clips.empty()) return;
    // The count grows without limit and is wrapped on use: two clips play as 0, 1, 0.
    const std::size_t pick = turn ? (*turn)++ % clips.size() : 0;
    engine::AudioSource& source = Oskvane::GameKit::Utils::EnsureAudioSource(gameObject());
    source.SetVolume(volume);
    source.SetClip(clips[pick]);
    source.Play();
}

EffectSound& AddEffectSound(engine::GameObject& root, std::vector<engine::AudioClipPtr> clips, float volume,
                            std::shared_ptr<std::size_t> turn) {
    EffectSound& sound = root.AddComponent<EffectSound>();
    sound.clips = std::move(clips);
    sound.volume = volume;
    sound.turn = std::move(turn);
    return sound;
}

}  // namespace Harrowmere::Content
