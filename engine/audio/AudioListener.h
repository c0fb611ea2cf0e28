#pragma once
// The ear of the scene. Its position attenuates spatial sources; the static
// volume scales everything that reaches the output (0 mutes the game).
#include "engine/core/ClassState.h"
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    // Process-wide master volume, clamped to [0, 1]; 1 at start.
    static float volume();
    static void SetVolume(float v);
    static void ResetForTests();
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
