#include "game/ui/GameUI.h"

#include "kit/feedback/Haptic.h"

namespace Harrowmere {

using Oskvane::GameKit::Haptic;

void GameUI::Click() {
    if (soundContainer) soundContainer->PlaySound("click");
    Haptic::Vibrate(10, 10, Haptic::IosFeedback::Light);
}

void GameUI::Start() { instance = this; }

}  // namespace Harrowmere
