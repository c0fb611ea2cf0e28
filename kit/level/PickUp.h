#pragma once
// A trigger volume that, during a run, fires onPickUp and then OnPickUp when
// an object carrying one of `tags` enters it. Put it beside a trigger collider.
#include <string>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace Oskvane::GameKit {

class PickUp : public engine::Component {
public:
    std::vector<std::string> tags{"Player"};
    engine::AuthoredEvent<> onPickUp;

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    // The base removes this object at the end of the frame.
    virtual void OnPickUp(engine::Collider& other);
};

}  // namespace Oskvane::GameKit
