#pragma once
// Keeps a wall's number readable: copies of its text follow the source
// after every frame's updates, so they show what the wall wrote in that
// frame. Dark copies a little off to each side, drawn first, give the white
// digits an outline on any wall colour; a spinning wall also carries a
// white copy, outlined too, on its back face, so the number reads from the
// squad's side at either half turn.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/TextMesh.h"

namespace Harrowmere::Content {

class WallNumber : public engine::Component {
public:
    engine::Handle<engine::TextMesh> source;
    std::vector<engine::Handle<engine::TextMesh>> copies;

    void LateUpdate() override;
};

}  // namespace Harrowmere::Content
