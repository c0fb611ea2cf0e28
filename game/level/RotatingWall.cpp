#include "game/level/RotatingWall.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Harrowmere {

void RotatingWall::Update() {
    // Adding to the Euler angles' y is a turn about the world up axis.
    engine::Transform& t = transform();
    t.SetRotation(engine::EulerDegrees({0.0f, rotSpeed * engine::Time::deltaTime(), 0.0f}) * t.rotation());
}

}  // namespace Harrowmere
