/*
 * Invokes onFootstep whenever the rig's walk phase, shifted by the animator's offset, passes 0.25
 * or 0.75 while the speed is above 0.01.
 */
#include "content/FootstepEvents.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/render/ProceduralRig.h"

namespace Harrowmere::Content {

namespace {
// Whether moving forward from `from` to `to` on the unit cycle passes `mark`.
bool Passes(float from, float to, float mark) {
    if (to >= from) return from < mark && mark <= to;
    // From 0.9 to 0.3 the mark 0.25 counts, being at or below `to`. Leaving out `from` itself
    // stops a mark hit exactly from counting twice.
    return from < mark || mark <= to;  // wrapped past 1
}
}  // namespace

void FootstepEvents::Start() {
    animator_ = GetComponent<engine::Animator>();
    rig_ = GetComponent<engine::ProceduralRig>();
}

void FootstepEvents::LateUpdate() {
    const engine::Animator* a = animator_.Get();
    const engine::ProceduralRig* rig = rig_.Get();
    if (!a || !rig) return;
    const int offsetSlot = offsetSlot_.In(*a), speedSlot = speedSlot_.In(*a);
    const float offset = offsetSlot >= 0 ? a->GetFloat(offsetSlot) : 0.0f;
    const float now = std::fmod(rig->phase() + offset, 1.0f);
    const bool running = speedSlot >= 0 && a->GetFloat(speedSlot) > 0.01f;
    if (running && last_ >= 0.0f) {
        for (const float plant : {0.25f, 0.75f}) {
            if (!Passes(last_, now, plant)) continue;
            ++steps_;
            onFootstep.Invoke();
        }
    }
    // Kept up to date while standing too, so setting off again does not count marks passed in
    // between.
    last_ = now;
}

}  // namespace Harrowmere::Content
