#pragma once
// Marks the wall that killed a squad member: a soldier that dies while in
// contact with the wall (the 500 damage of running into it) leaves the
// wall's body pulsing red, fading back to its own colour over `duration`
// seconds, so the player sees which wall did it. It watches its own
// contacts and only looks.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"

namespace Harrowmere {
class Soldier;
}

namespace Harrowmere::Content {

class WallStrike : public engine::Component {
public:
    engine::Handle<engine::MeshRenderer> body;
    engine::Color glow{0.90f, 0.06f, 0.04f, 1.0f};
    float duration = 0.9f;

    bool Marking() const { return left_ > 0.0f; }

    void OnCollisionStay(engine::Collider& other) override;
    void LateUpdate() override;

private:
    std::vector<engine::Handle<Soldier>> touching_;
    float left_ = 0.0f;
};

}  // namespace Harrowmere::Content
