#include "kit/feedback/MusicManager.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "kit/feedback/UtilsAudio.h"
#include "kit/services/PersistentInstance.h"

namespace Oskvane::GameKit {

engine::Handle<MusicManager> MusicManager::instance;

// Tracks change this long before their end, so they follow without a gap.
static constexpr float kTrackOverlap = 0.1f;

MusicManager* MusicManager::Instance() { return instance.Get(); }

void MusicManager::Play() {
    if (MusicManager* m = instance.Get()) m->PickRandom();
}

void MusicManager::Play(int index) {
    if (MusicManager* m = instance.Get()) m->PlayTrack(index);
}

void MusicManager::Awake() {
    if (!ClaimPersistentInstance(instance, *this, Detach::No)) return;
    source = &Utils::EnsureAudioSource(gameObject());
}

void MusicManager::Start() { PickRandom(); }

void MusicManager::Update() {
    engine::AudioSource* src = source.Get();
    if (!src) return;
    if (!playing) {
        // The pick stands until its source can start (switched on again,
        // its object active): retrying it draws nothing.
        if (waiting) StartSource(*src);
        return;
    }
    // A source that stopped by itself has ended too: a long frame can step
    // past the last 0.1 s, and the music must not fall silent then.
    const bool ended = !src->clip() || !src->isPlaying() || src->time() >= src->clip()->length() - kTrackOverlap;
    if (!ended) return;
    playing = false;
    PickRandom();
}

void MusicManager::PickRandom() {
    const int count = static_cast<int>(music.size());
    if (count == 0) return;
    // With a single track the only pick is the previous one: accept it.
    int i = engine::Random::Range(0, count);
    while (count > 1 && i == prevInd) i = engine::Random::Range(0, count);
    PlayTrack(i);
}

void MusicManager::PlayTrack(int index) {
    if (index < 0 || index >= static_cast<int>(music.size())) return;
    playing = false;
    ind = index;
    prevInd = index;
    engine::AudioSource* src = source.Get();
    if (!src) return;
    src->Stop();
    src->SetClip(music[static_cast<size_t>(index)]);
    StartSource(*src);
}

// A track counts as playing only once its source plays; until then it waits.
void MusicManager::StartSource(engine::AudioSource& src) {
    src.Play();
    playing = src.isPlaying();
    waiting = !playing;
}

void MusicManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

}  // namespace Oskvane::GameKit
