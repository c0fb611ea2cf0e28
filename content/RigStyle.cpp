/*
 * At each late update it compares the animator's controller with the last one applied and copies
 * the gait values only on a change.
 */
#include "content/RigStyle.h"

#include "engine/anim/Animator.h"
#include "engine/render/ProceduralRig.h"

namespace Harrowmere::Content {

namespace {
void Copy(const engine::AnimatorController& c, const char* name, float& into) {
    if (const engine::AnimatorParameter* p = c.FindParameter(name); p && p->type == engine::AnimatorParameterType::Float)
        into = p->defaultValue;
}
}  // namespace

void RigStyle::Start() {
    animator_ = GetComponent<engine::Animator>();
    rig_ = GetComponent<engine::ProceduralRig>();
}

void RigStyle::LateUpdate() {
    const engine::Animator* a = animator_.Get();
    engine::ProceduralRig* rig = rig_.Get();
    if (!a || !rig) return;
    const engine::AnimatorController* c = a->runtimeAnimatorController().get();
    if (c == applied_) return;
    // Null is recorded too, so a controller that comes back after none is copied again.
    applied_ = c;
    if (!c) return;
    Copy(*c, "Stride", rig->strideDegrees);
    Copy(*c, "Cadence", rig->stepsPerSecond);
    Copy(*c, "Reach", rig->armsForwardDegrees);
    // The lunge is the recoil with its sign turned: 0.3 is stored as -0.3, and without the
    // parameter the two negations cancel.
    float lunge = -rig->recoilDistance;
    Copy(*c, "Lunge", lunge);
    rig->recoilDistance = -lunge;
}

}  // namespace Harrowmere::Content
