#pragma once
// A joystick's ring and knob, shown only while the stick is held (where the
// finger is), so the idle run screen shows the track and nothing over it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Image;
}
namespace Oskvane::GameKit {
class Joy;
}

namespace Harrowmere::Content {

class JoyLook : public engine::Component {
public:
    engine::Handle<Oskvane::GameKit::Joy> joy;
    engine::Handle<engine::ui::Image> ring;
    engine::Handle<engine::ui::Image> knob;

    void LateUpdate() override;
};

}  // namespace Harrowmere::Content
