/*
 * Opens and closes the pause overlay and carries its controls' changes to the settings, the host
 * and the language table. The overlay's active state is the only record of being open;
 * stoppedTime_ and resumeScale_ remember separately whether Open froze time and what to put back.
 * ShowSettings copies the stored state back into the controls, on opening and after a language
 * step.
 */
#include "game/ui/PauseMenu.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "game/ui/GameUI.h"
#include "kit/progress/GameController.h"
#include "kit/progress/Settings.h"
#include "kit/text/LanguageManager.h"

namespace Harrowmere {

using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;
using Oskvane::GameKit::LanguageManager;
using Oskvane::GameKit::Settings;

// The outer loop runs over the kit's list, so the order of `codes` has no effect and a code
// repeated there gives one entry. LangNames is read at the same index as LangCodes, so the two
// must stay aligned.
std::vector<PauseMenu::Language> PauseMenu::LanguagesOf(const std::vector<std::string>& codes) {
    std::vector<Language> out;
    for (size_t i = 0; i < LanguageManager::LangCodes.size(); ++i) {
        const std::string code(LanguageManager::LangCodes[i]);
        if (std::find(codes.begin(), codes.end(), code) != codes.end())
            out.push_back({code, std::string(LanguageManager::LangNames[i])});
    }
    return out;
}

bool PauseMenu::IsOpen() const { return overlay && overlay->activeSelf(); }

void PauseMenu::Open() {
    // Losing focus can call this with the menu already open. A second pass would store the frozen
    // scale 0 in resumeScale_, and Resume would then leave the game stopped.
    if (!overlay || IsOpen()) return;
    overlay->SetActive(true);
    ShowSettings();
    if (GameController::GameState() == GameStates::Game) {
        resumeScale_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.0f);
        stoppedTime_ = true;
    }
    if (screens) screens->SetPaused(true);
}

void PauseMenu::Resume() {
    if (!IsOpen()) return;
    Click();
    overlay->SetActive(false);
    // Decided by what Open did, not by the game state now, so a menu opened between runs leaves
    // the time scale alone.
    if (stoppedTime_) engine::Time::SetTimeScale(resumeScale_);
    stoppedTime_ = false;
    if (screens) screens->SetPaused(false);
}

void PauseMenu::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) {
        if (IsOpen())
            Resume();
        else
            Open();
    }
    // F11 changes full screen behind the menu's back: the box follows the host.
    if (IsOpen() && fullScreenToggle && fullScreenToggle->isOn() != engine::Application::FullScreen())
        fullScreenToggle->SetIsOnWithoutNotify(engine::Application::FullScreen());
}

void PauseMenu::OnApplicationFocus(bool focused) {
    if (!focused && GameController::GameState() == GameStates::Game) Open();
}

void PauseMenu::SoundChange() {
    if (!soundToggle) return;
    Settings::SetSounds(soundToggle->isOn());
    if (screens) screens->ShowSettings();
    Click();
}

void PauseMenu::VibrationChange() {
    if (!vibrationToggle) return;
    Settings::SetVibration(vibrationToggle->isOn());
    if (screens) screens->ShowSettings();
    Click();
}

void PauseMenu::FullScreenChange() {
    if (!fullScreenToggle) return;
    engine::Application::SetFullScreen(fullScreenToggle->isOn());
    Click();
}

void PauseMenu::NextLanguage() {
    Click();
    if (languages.empty()) return;
    // An unknown code (a hand-edited settings file) starts over at the first.
    const int current = CurrentLanguage();
    // With three languages, index 2 gives (2 + 1) % 3 = 0, back to the first. The empty list has
    // returned above, which keeps the modulo off zero.
    const size_t next = current < 0 ? 0 : (static_cast<size_t>(current) + 1) % languages.size();
    // The new code is stored before the reload, and ShowSettings runs last because it looks the
    // name up by the stored code.
    Settings::SetLangCode(languages[next].code);
    LanguageManager::Reload();
    ShowSettings();
}

void PauseMenu::Quit() {
    Click();
    engine::Application::Quit();
}

void PauseMenu::ShowSettings() {
    // Set without notifying, so that showing a value does not count as the player changing it.
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(Settings::Sounds());
    if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(Settings::Vibration());
    if (fullScreenToggle) fullScreenToggle->SetIsOnWithoutNotify(engine::Application::FullScreen());
    if (fullScreenRow) fullScreenRow->SetActive(engine::Application::CanFullScreen());
    if (languageName) {
        const int current = CurrentLanguage();
        // A code outside `languages` is shown as it is stored, since there is no name for it.
        languageName->SetText(current >= 0 ? languages[static_cast<size_t>(current)].name : Settings::LangCode());
    }
}

int PauseMenu::CurrentLanguage() const {
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i].code == Settings::LangCode()) return static_cast<int>(i);
    return -1;
}

void PauseMenu::Click() {
    if (screens) screens->Click();
}

}  // namespace Harrowmere
