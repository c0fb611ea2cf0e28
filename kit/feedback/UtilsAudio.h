#pragma once
// A fire-and-forget sound: a temporary object named "<clip>_source" with a
// two-dimensional source and no mixer group, removed one second after the
// clip's length.
#include "engine/audio/AudioClip.h"

namespace Oskvane::GameKit::Utils {

// A missing clip plays nothing.
void PlayAudio(const engine::AudioClipPtr& clip, float volume, float pitch);

}  // namespace Oskvane::GameKit::Utils
