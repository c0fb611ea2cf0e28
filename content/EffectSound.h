#pragma once
// An effect's sound: plays one of its clips once, on its own source (routed
// through the game's mixer), when its object is created. The clips take
// turns rather than being drawn at random: a sound never draws from the
// engine's random generator, so adding or changing one can never change
// how a level plays out. The clip must end within the effect's life, since
// the source goes with the effect.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Harrowmere::Content {

class EffectSound : public engine::Component {
public:
    std::vector<engine::AudioClipPtr> clips;
    float volume = 1.0f;
    // Whose turn it is; shared by every copy of one template. None: the first clip always.
    std::shared_ptr<std::size_t> turn;

    void Awake() override;
};

// Adds an EffectSound of `clips` at `volume` to `root`, sharing `turn` among the copies.
EffectSound& AddEffectSound(engine::GameObject& root, std::vector<engine::AudioClipPtr> clips, float volume,
                            std::shared_ptr<std::size_t> turn);

}  // namespace Harrowmere::Content
