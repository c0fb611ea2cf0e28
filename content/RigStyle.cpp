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

void RigStyle::LateUpdate() {
    const engine::Animator* a = GetComponent<engine::Animator>();
    engine::ProceduralRig* rig = GetComponent<engine::ProceduralRig>();
    if (!a || !rig || a->runtimeAnimatorController() == applied_) return;
    applied_ = a->runtimeAnimatorController();
    if (!applied_) return;
    Copy(*applied_, "Stride", rig->strideDegrees);
    Copy(*applied_, "Cadence", rig->stepsPerSecond);
    Copy(*applied_, "Reach", rig->armsForwardDegrees);
    float lunge = -rig->recoilDistance;
    Copy(*applied_, "Lunge", lunge);
    rig->recoilDistance = -lunge;
}

}  // namespace Harrowmere::Content
