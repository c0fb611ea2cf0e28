/*
 * Lays a gesture out as a list of steps and turns one of them into pointer input per Feed, so a
 * click takes three frames and a drag nine.
 */
#include "app/Gesture.h"

#include "engine/core/Input.h"

namespace app {

using engine::Vector2;

Gesture Gesture::Click(const Vector2& at) {
    Gesture g;
    g.steps_ = {{Kind::Down, at}, {Kind::Up, at}, {Kind::Wait, at}};
    return g;
}

Gesture Gesture::Drag(const Vector2& from, const Vector2& to) {
    Gesture g;
    g.steps_.push_back({Kind::Down, from});
    // Starts at 1 because Down already stands at `from`; at 6 the factor is 1, so the finger
    // reaches `to` before the release.
    for (int i = 1; i <= kDragSteps; ++i)
        g.steps_.push_back({Kind::Move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(kDragSteps))});
    g.steps_.push_back({Kind::Up, to});
    g.steps_.push_back({Kind::Wait, to});
    return g;
}

void Gesture::Feed() {
    if (Done()) return;
    const Step& s = steps_[next_++];
    switch (s.kind) {
        case Kind::Down: engine::Input::FeedPointer(s.at, true); break;
        case Kind::Move: engine::Input::FeedPointerMove(s.at); break;
        case Kind::Up: engine::Input::FeedPointer(s.at, false); break;
        case Kind::Wait: break;
    }
}

}  // namespace app
