#pragma once
// The game's three screens and the shop. The screens follow the game state
// alone: Pre shows the start screen (level label, the shop's three buttons,
// the play button, or on the first level the hint and no shop), Game the run
// screen (level number, progress bar, steering hint), Won and Lost the end
// screen with its group. The shop is live only in Pre: each frame the
// buttons' prices, levels and availability (with their markers) are read
// anew, and a press buys only what can be paid. Each upgrade shows what its
// level gives (a bullet's damage factor; the coins an hour away and the
// hours before they pay), its labels grey while it cannot be paid, and a
// press on it then is answered with a short shake and a dull click.
//
// Every text a player reads goes through the language table: the composed
// ones (TextKeys.h) through the StringRead on their label, with the
// figures as its arguments, so they follow a change of language too.
//
// The joystick is on while a run lasts, and on the first level (index 0)
// already in Pre, where its first press starts the run; it is off while the
// screens are paused. Only Play, Restart and Next change the game state.
// PLAY, by any means, counts only once the start screen has shown for
// PlayDelay: the play button is not pressable until then.
//
// It is also the hub that the code built before it reaches (Instance, from
// the start on; Joy, Progress, SoundContainer, Click): the shared click
// feedback is the sound "click" and a 10 ms vibration at amplitude 10.
//
// The two switches are "off" switches: on means vibration (or sound) off.
// A change in the first second after the scene was loaded is ignored (the
// start-up itself sets them, and that must not count as the player's), and
// the switch goes back to showing the setting.
// Every handle may be none; what is missing is skipped.
#include <string>

#include "engine/core/ClassState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/input/Joy.h"
#include "kit/progress/GameController.h"

namespace Harrowmere {

class Tutorial;

class GameUI : public engine::Component {
public:
    // Seconds without a touch after which the steering hint shows again.
    static constexpr float HintDelay = 5.0f;
    // Seconds after the scene load in which the switches are not heeded.
    static constexpr float SwitchGrace = 1.0f;
    // Seconds of real time the start screen shows before PLAY (or the first
    // level's stick) takes a press: PLAY stands where NEXT and RESTART stood,
    // and the second click of a double click on them must not start the next
    // run and skip the shop. Half a second: the usual longest interval
    // between the two clicks of a double click.
    static constexpr float PlayDelay = 0.5f;
    // The effect a bought soldier arrives with.
    static constexpr const char* BuyEffect = "BuyEffect";

    // --- authored: the start screen ------------------------------------------------
    engine::Handle<engine::GameObject> preScreen;
    engine::Handle<engine::ui::Toggle> vibrationToggle;
    engine::Handle<engine::ui::Toggle> soundToggle;  // beside the vibration switch
    engine::Handle<engine::ui::Text> levelNumber;
    engine::Handle<engine::ui::Button> soldierButton;
    engine::Handle<engine::ui::Text> soldierButtonText;
    engine::Handle<engine::GameObject> soldierButtonNotification;
    engine::Handle<engine::ui::Button> upgradeButton;
    engine::Handle<engine::ui::Text> upgradeLevelText;
    engine::Handle<engine::ui::Text> upgradeButtonText;
    engine::Handle<engine::ui::Text> upgradeInfoText;    // the level's damage factor
    engine::Handle<engine::GameObject> upgradeButtonNotification;
    engine::Handle<engine::ui::Button> incomeButton;
    engine::Handle<engine::ui::Text> incomeLevelText;
    engine::Handle<engine::ui::Text> incomeButtonText;
    engine::Handle<engine::ui::Text> incomeInfoText;     // the level's coins an hour
    engine::Handle<engine::ui::Text> incomeWhenText;     // after how long away it pays
    engine::Handle<engine::GameObject> incomeButtonNotification;
    engine::Handle<Tutorial> tutorial;
    engine::Handle<engine::ui::Button> playButton;
    engine::Handle<engine::GameObject> preHint;
    // Shown while the shop sells nothing because a save file could not be read.
    engine::Handle<engine::GameObject> shopNotice;
    // --- authored: the run screen ----------------------------------------------------
    engine::Handle<engine::GameObject> gameScreen;
    engine::Handle<engine::ui::Image> progress;
    engine::Handle<engine::ui::Text> levelIndex;
    engine::Handle<Oskvane::GameKit::Joy> joy;
    engine::Handle<engine::GameObject> hint;
    // --- authored: the end screen ----------------------------------------------------
    engine::Handle<engine::GameObject> endScreen;
    engine::Handle<engine::GameObject> winGroup;
    engine::Handle<engine::ui::Text> levelCompleted;
    engine::Handle<engine::GameObject> loseGroup;
    engine::Handle<engine::ui::Text> fragsTitle;
    engine::Handle<engine::ui::Text> fragsCoins;
    engine::Handle<engine::ui::Text> blocksCoins;
    engine::Handle<engine::ui::Text> rewardCoins;  // the win reward, the total's second term
    engine::Handle<engine::ui::Text> totalCoins;
    // --- authored: sound ---------------------------------------------------------------
    engine::Handle<Oskvane::GameKit::SoundContainer> soundContainer;  // holds "click", "win", "lose", "coin"

    static const engine::Handle<GameUI>& Instance() { return instance; }

    Oskvane::GameKit::Joy* Joy() const { return joy.Get(); }
    engine::ui::Image* Progress() const { return progress.Get(); }
    Oskvane::GameKit::SoundContainer* SoundContainer() const { return soundContainer.Get(); }

    // A refused press: the button shakes sideways for RefuseTime seconds
    // and "click" plays at RefusePitch, lower and duller than a purchase's.
    static constexpr float RefuseTime = 0.35f;
    static constexpr float RefuseShake = 22.0f;  // canvas units
    static constexpr float RefusePitch = 0.6f;

    // The win screen's total: the zombie coins and the win reward; the wall
    // coins show on their own line and are not part of it.
    static int WinTotal(int zombieCoins) { return zombieCoins + Oskvane::GameKit::GameController::WinReward; }

    // Whether a press on PLAY counts yet (the play button is pressable only then).
    bool PlayReady() const { return playWait <= 0.0f; }

    // The controls' operations; each begins with Click() but the switches'.
    // Play does nothing until PlayReady.
    void Play();
    void Restart();
    void Next();
    void BuySoldier();
    // Refused while the progress file cannot be saved, or the price cannot be paid.
    static bool CanBuyUpgrade(int price);
    void BuyUpgrade();
    void BuyIncome();
    void VibrationChange();
    void SoundChange();
    // A press on a shop button that cannot buy now.
    void Refuse(engine::ui::Button& button);

    void Click();
    // "BuyEffect" at the grid's cell `index`; `name` joins the record's
    // unlocked soldiers (saved with the next inventory save). `cost` is unused.
    void SoldierPurchased(int index, const std::string& name, int cost);
    // The reward callback's shape; nothing calls it.
    void SoldierPurchased(int index, const std::string& name);

    // The switches shown again from the settings, without reporting a change
    // (another menu changed them).
    void ShowSettings();
    // While paused the joystick is off at once: a finger on it lets go.
    void SetPaused(bool on);
    bool Paused() const { return paused; }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // Forgets the instance (tests).
    static void ResetForTests() { instance.Reset(); }
    static inline const bool resetRegistered = engine::RegisterClassReset(&ResetForTests);

private:
    // Gives the run the controls that units and the grid use.
    void HandOverControls();
    void OnGameStateChanged(Oskvane::GameKit::GameStates state);
    void ShowScreens(Oskvane::GameKit::GameStates state);
    void EnterPre();
    void EnterGame();
    void EnterWon();
    void EnterLost();
    bool JoystickOn(Oskvane::GameKit::GameStates state) const;
    void UpdateJoystick(Oskvane::GameKit::GameStates state);
    void UpdatePlay();
    void UpdateShop();
    void UpdateHint();
    bool SwitchesHeeded() const;

    float hintTime = 0.0f;
    float playWait = 0.0f;    // real seconds until PLAY takes a press
    bool earlyPress = false;  // the stick held since before PLAY was ready
    bool paused = false;
    static inline engine::Handle<GameUI> instance;
};

}  // namespace Harrowmere
