#pragma once
// Keeps a wall's number readable: dark copies of its text drawn just behind
// it, a little off to each side, give the white digits an outline on any
// wall colour; on a spinning wall it also holds the number upright and
// facing the squad. The copies follow the source's text after every frame's
// updates, so they show what the wall wrote in that frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/TextMesh.h"

namespace Harrowmere::Content {

class WallNumber : public engine::Component {
public:
    engine::Handle<engine::TextMesh> source;
    std::vector<engine::Handle<engine::TextMesh>> outline;
    bool upright = false;  // hold the world rotation at none

    void LateUpdate() override;
};

}  // namespace Harrowmere::Content
