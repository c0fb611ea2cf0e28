#pragma once
// The pause menu, which the game on a desktop needs beside its screens:
// Escape (a pad's Back) opens it and closes it again, as do its own pause and
// resume buttons, and losing the window's focus during a run opens it.
// During a run it stops the game (time scale 0, restored on resume) and
// lets go of the joystick; between runs it only covers the screens.
//
// It holds the sound and vibration switches (on = the setting on; the start
// screen's own switches are shown again to match), the language, stepping
// through the languages given (saved in Settings::LangCode, the table
// reloaded so every label follows), full screen where the host can do it
// (its box following the host's state while the menu is open, F11 too),
// and quit, which ends the run with every save already on disk. Every
// control clicks, as the screens' own do.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Harrowmere {

class GameUI;

class PauseMenu : public engine::Component {
public:
    struct Language {
        std::string code;
        std::string name;
        bool operator==(const Language&) const = default;
    };

    // --- authored ------------------------------------------------------------
    engine::Handle<engine::GameObject> overlay;
    engine::Handle<GameUI> screens;
    engine::Handle<engine::ui::Toggle> soundToggle;
    engine::Handle<engine::ui::Toggle> vibrationToggle;
    engine::Handle<engine::ui::Toggle> fullScreenToggle;
    engine::Handle<engine::GameObject> fullScreenRow;  // hidden where the host has no full screen
    engine::Handle<engine::ui::Text> languageName;
    std::vector<Language> languages;

    // The kit's languages (LangCodes, named by LangNames) that `codes` holds,
    // in the kit's order: what a language table with those columns can show.
    static std::vector<Language> LanguagesOf(const std::vector<std::string>& codes);

    bool IsOpen() const;
    void Open();
    void Resume();
    void SoundChange();
    void VibrationChange();
    void FullScreenChange();
    void NextLanguage();
    void Quit();

    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    void ShowSettings();
    void Click();
    // The index of Settings::LangCode among `languages`, or -1.
    int CurrentLanguage() const;

    bool stoppedTime_ = false;
    float resumeScale_ = 1.0f;
};

}  // namespace Harrowmere
