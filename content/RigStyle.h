#pragma once
// Lets an animation controller carry a gait: float parameters that nothing
// sets, read for their authored values and copied into the ProceduralRig on
// the same object whenever the animator's controller changes. So a zombie
// that draws another controller at enabling walks another way. Parameters:
//   "Stride"  leg swing in degrees at full speed
//   "Cadence" stride cycles per second at full speed
//   "Reach"   arm pitch in degrees (negative: forward)
//   "Lunge"   how far an attack throws the body forward
// Missing ones leave the rig's value. Put it before the rig on the object.
#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Animator;
class ProceduralRig;
}  // namespace engine

namespace Harrowmere::Content {

class RigStyle : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Handle<engine::Animator> animator_;
    engine::Handle<engine::ProceduralRig> rig_;
    // Compared by address only: a crowd checks it every frame.
    const engine::AnimatorController* applied_ = nullptr;
};

}  // namespace Harrowmere::Content
