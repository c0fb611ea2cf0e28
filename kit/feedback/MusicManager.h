#pragma once
// The game's music: one persistent manager that plays its tracks in random
// order, never the same track twice in a row. A copy created while a live
// manager exists removes its whole object at once. A picked track counts as
// playing only once its source plays: one that cannot start (its source
// switched off, no clip) waits for its source without a new pick.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Oskvane::GameKit {

class MusicManager : public engine::Component {
public:
    std::vector<engine::AudioClipPtr> music;  // the tracks

    // Static front, acting on the live manager (nothing without one).
    // A random next track, never the previous pick.
    static void Play();
    // Track `index`; the next random pick avoids it. Indices outside the list are ignored.
    static void Play(int index);
    static MusicManager* Instance();

    int CurrentIndex() const { return ind; }
    engine::AudioSource* Source() const { return source.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PickRandom();
    void PlayTrack(int index);
    void StartSource(engine::AudioSource& src);

    static engine::Handle<MusicManager> instance;

    engine::Handle<engine::AudioSource> source;
    int ind = 0;
    int prevInd = -1;
    bool playing = false;  // the current track's source plays
    bool waiting = false;  // a track is picked whose source could not start yet
};

}  // namespace Oskvane::GameKit
