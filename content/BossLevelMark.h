#pragma once
// Shows the start screen's boss mark on the levels whose arena holds a boss
// (every fifth, as the zombie spawner places it), and hides it on the others.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Harrowmere::Content {

class BossLevelMark : public engine::Component {
public:
    engine::Handle<engine::GameObject> mark;

    // Every frame the screen is shown: the level index changes on a win.
    void Update() override;
};

}  // namespace Harrowmere::Content
