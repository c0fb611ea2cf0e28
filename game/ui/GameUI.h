#pragma once
// The game screens' fixed surface for the code built before them: the scene's
// single instance, the run screen's joystick, the run-progress bar (a filled
// image, 0 to 1) and the screens' sound bank, and the shared click feedback.
// The instance is set when the component starts (before its first frame) and
// reads as none once it is removed; readers that find none skip it. The
// screens themselves and the shop grow on this class.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/input/Joy.h"

namespace Harrowmere {

class GameUI : public engine::Component {
public:
    // Set in the editor (the scene builder).
    engine::Handle<Oskvane::GameKit::Joy> joy;
    engine::Handle<engine::ui::Image> progress;
    engine::Handle<Oskvane::GameKit::SoundContainer> soundContainer;  // holds "click", "win", "lose", "coin"

    static const engine::Handle<GameUI>& Instance() { return instance; }

    Oskvane::GameKit::Joy* Joy() const { return joy.Get(); }
    engine::ui::Image* Progress() const { return progress.Get(); }
    Oskvane::GameKit::SoundContainer* SoundContainer() const { return soundContainer.Get(); }

    // The sound "click", then a 10 ms vibration at amplitude 10 (none while
    // vibration is switched off).
    void Click();

    void Start() override;

    // Forgets the instance (tests).
    static void ResetForTests() { instance.Reset(); }

private:
    static inline engine::Handle<GameUI> instance;
};

}  // namespace Harrowmere
