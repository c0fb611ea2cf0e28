#include "game/level/MovingWall.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace Harrowmere {

bool MovingWall::Set(int newHP, bool canBeInvincible) {
    Wall::Set(newHP, canBeInvincible);
    if (invincible) return true;
    // Its own hit points; the marker and the emission keep what the base gave.
    hp = static_cast<float>(engine::Random::Range(MinHP, MaxHPExclusive));
    ShowNumber(hp);
    Colour(false);
    return false;
}

void MovingWall::Start() {
    // The end draw comes before the hit points' draws.
    plusEnd = chance < engine::Random::Range(1, 101);
    StartSlide();
    Set(0, true);
    Wall::Start();
    if (invincible) transform().SetLocalScale(engine::Vector3(0.8f));
}

void MovingWall::StartSlide() {
    engine::Transform& t = transform();
    const engine::Vector3 p = t.localPosition();
    // The X wall is authored at the minus end (-3), so its plus end is 6 away.
    float first = -SlideEnd, second = SlideEnd;
    if (axis == Axis::Z) {
        t.SetLocalPosition(p + engine::Vector3(0.0f, 0.0f, plusEnd ? SlideEnd : -SlideEnd));
        if (!plusEnd) std::swap(first, second);
    } else {
        if (plusEnd) t.SetLocalPosition(p + engine::Vector3(2.0f * SlideEnd, 0.0f, 0.0f));
        else std::swap(first, second);
    }
    const auto leg = [&t](Axis a, float to) {
        return a == Axis::Z ? engine::tween::LocalMoveZ(t, to, MovementTime).SetEase(engine::tween::Ease::Linear)
                            : engine::tween::LocalMoveX(t, to, MovementTime).SetEase(engine::tween::Ease::Linear);
    };
    slide = engine::tween::CreateSequence(world());
    slide.Append(leg(axis, first)).Append(leg(axis, second)).SetLoops(-1);
}

}  // namespace Harrowmere
