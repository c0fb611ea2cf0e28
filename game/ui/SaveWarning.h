#pragma once
// The banner that tells the player their progress is not being saved (a full
// disk, a folder that cannot be written, a save file that could not be read
// and is left alone): shown while the saves fail, and until one gets through.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Harrowmere {

class SaveWarning : public engine::Component {
public:
    engine::Handle<engine::GameObject> banner;

    void Update() override;
};

}  // namespace Harrowmere
