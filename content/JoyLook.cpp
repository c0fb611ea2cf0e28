/*
 * Copies the stick's pressed state to both images each late update; without a stick, both are
 * disabled.
 */
#include "content/JoyLook.h"

#include "engine/ui/Image.h"
#include "kit/input/Joy.h"

namespace Harrowmere::Content {

void JoyLook::LateUpdate() {
    const bool shown = joy && joy->Pressing();
    if (ring) ring->SetEnabled(shown);
    if (knob) knob->SetEnabled(shown);
}

}  // namespace Harrowmere::Content
