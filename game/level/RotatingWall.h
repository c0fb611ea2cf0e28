#pragma once
// A spinning part of a barrier: turns about the world up axis at rotSpeed
// degrees per second of game time, each frame. It carries walls as its
// children, or is itself a hazard; it draws nothing from the random
// generators.
#include "engine/core/Component.h"

namespace Harrowmere {

class RotatingWall : public engine::Component {
public:
    float rotSpeed = 45.0f;  // degrees per second

    void Update() override;
};

}  // namespace Harrowmere
