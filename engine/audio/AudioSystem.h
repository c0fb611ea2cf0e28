#pragma once
// The audio model's part in the frame. At the start of each frame (input
// phase) it advances every playing source by the frame's game time; at the
// end of the frame (after removals) it hands the playing voices to the
// output backend. Created on the first Play in a world.
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem final : public WorldSystem {
public:
    explicit AudioSystem(World& world) : world_(world) {}

    void OnInput() override;
    void OnEndOfFrame() override;

    // Called by AudioSource::Play.
    void Track(AudioSource& source);
    // Called by AudioListener; the earliest enabled listener is the ear.
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);
    // The voices as they stand now (what the next Submit would carry).
    AudioMix BuildMix();

private:
    void Prune();
    World& world_;
    std::vector<Handle<AudioSource>> playing_;
    std::vector<Handle<AudioListener>> listeners_;
};

}  // namespace engine
