#pragma once
// The game's sound effects, one recipe each: what a clip is made of, how
// long it lasts and how loud it peaks. docs/sounds.md says why each one
// sounds the way it does.
#include <string>
#include <vector>

#include "tools/sfx/Dsp.h"

namespace sfx {

// Effects are mono at 22.05 kHz: their energy sits well under 10 kHz, and
// the files stay small.
inline constexpr int kEffectRate = 22050;

struct Effect {
    std::string name;  // the file's stem: the clip resource "Sounds/<name>"
    Samples samples;   // finished: no DC, faded ends, peak set
};

std::vector<Effect> RenderEffects();

}  // namespace sfx
