#pragma once
// The footstep events of the procedural run cycle: raises onFootstep each
// time a foot plants, that is when the rig's stride passes its forward or
// backward extreme (cycle positions 0.25 and 0.75 after the animator's
// "Offset"), while the animator's "Speed" shows a run (above 0.01). Put it
// after the ProceduralRig on the unit's object, so it reads the phase the
// rig has just posed.
#include "engine/anim/Animator.h"
#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class ProceduralRig;
}  // namespace engine

namespace Harrowmere::Content {

class FootstepEvents : public engine::Component {
public:
    engine::AuthoredEvent<> onFootstep;

    int Steps() const { return steps_; }

    void Start() override;
    void LateUpdate() override;

private:
    engine::Handle<engine::Animator> animator_;
    engine::Handle<engine::ProceduralRig> rig_;
    engine::AnimatorParameterSlot offsetSlot_{"Offset", engine::AnimatorParameterType::Float};
    engine::AnimatorParameterSlot speedSlot_{"Speed", engine::AnimatorParameterType::Float};
    float last_ = -1.0f;  // cycle position seen last frame; -1 before the first
    int steps_ = 0;
};

}  // namespace Harrowmere::Content
