#pragma once
// Switches another component on for half of every second of game time:
// on from 0.25 s to 0.75 s of each second.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Harrowmere {

class Blinking : public engine::Component {
public:
    engine::Handle<engine::Component> behaviour;

    // Whether the blinker is on at this game time.
    static bool IsOnAt(float time);

    void Update() override;
};

}  // namespace Harrowmere
