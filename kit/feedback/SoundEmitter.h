#pragma once
// Plays one random clip of its list on its own audio source; no priority,
// no cooldown.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Oskvane::GameKit {

class SoundEmitter : public engine::Component {
public:
    std::vector<engine::AudioClipPtr> clips;
    bool playOnAwake = false;  // plays once at creation

    // Stops what plays, then starts a random clip (one integer draw).
    void Play();

    engine::AudioSource* Source() const { return source.Get(); }
    void Awake() override;

private:
    engine::Handle<engine::AudioSource> source;
};

}  // namespace Oskvane::GameKit
