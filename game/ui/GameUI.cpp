/*
 * Turns changes of game state into visible screens, and presses into purchases and state changes.
 * Each state change shows its screens, sets the joystick and runs one Enter method that fills in
 * the texts; from then on Update keeps the joystick, the shop and the steering hint current. Start
 * publishes the instance and the run's controls before it replays the current state, so they are
 * in place when the first screen shows. The shop's buttons and the upgrade purchases share one
 * affordability test.
 */
#include "game/ui/GameUI.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "game/combat/Projectile.h"
#include "game/flow/LevelController.h"
#include "game/inventory/Cell.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryDisplay.h"
#include "game/ui/PassiveIncome.h"
#include "game/ui/TextKeys.h"
#include "game/run/RunState.h"
#include "game/ui/Tutorial.h"
#include "kit/feedback/Haptic.h"
#include "kit/progress/SaveLoad.h"
#include "kit/progress/Settings.h"
#include "kit/templates/EffectSpawner.h"
#include "kit/text/LanguageManager.h"
#include "kit/text/Placeholders.h"
#include "kit/text/StringRead.h"

namespace Harrowmere {

using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;
using Oskvane::GameKit::Haptic;
using Oskvane::GameKit::LanguageManager;
using Oskvane::GameKit::SaveLoad;
using Oskvane::GameKit::Settings;

namespace {

void Show(const engine::Handle<engine::GameObject>& go, bool on) {
    // Update comes through here every frame, so SetActive is called only when the state really
    // differs.
    if (go && go->activeSelf() != on) go->SetActive(on);
}

template <class C>
void Show(const engine::Handle<C>& c, bool on) {
    // Switches the component's whole game object, not just the component, so its children go with
    // it.
    if (c && c->gameObject().activeSelf() != on) c->gameObject().SetActive(on);
}

void SetText(const engine::Handle<engine::ui::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void Compose(const engine::Handle<engine::ui::Text>& label, std::string_view key, std::vector<std::string> figures) {
    if (label) Oskvane::GameKit::ShowLocalised(*label, key, std::move(figures));
}

std::string Decimal(double value, int decimals, bool trimZeros) {
    return Oskvane::GameKit::FormatDecimal(value, decimals, trimZeros, LanguageManager::DecimalMark());
}

// The button is pressable, and its marker shows, exactly while `can` holds.
void Offer(const engine::Handle<engine::ui::Button>& button, const engine::Handle<engine::GameObject>& marker, bool can) {
    if (button) button->SetInteractable(can);
    Show(marker, can);
}

// The end of a run on the hand: a double click, or on devices without
// predefined effects a 30 ms pulse.
void RunEndHaptic() {
    Haptic::VibratePredefined(Haptic::PredefinedEffect::Effects::DoubleClick,
                              [] { Haptic::Vibrate(30, 30, Haptic::IosFeedback::Medium); });
}

}  // namespace

// --- lifecycle ---------------------------------------------------------------------------

void GameUI::OnEnable() { GameController::onGameStateChanged.Add<&GameUI::OnGameStateChanged>(this); }

void GameUI::OnDisable() { GameController::onGameStateChanged.Remove<&GameUI::OnGameStateChanged>(this); }

void GameUI::Start() {
    instance = this;
    HandOverControls();
    // Reported as changes, which the grace second then ignores.
    if (vibrationToggle) vibrationToggle->SetIsOn(!Settings::Vibration());
    if (soundToggle) soundToggle->SetIsOn(!Settings::Sounds());
    // A state change from before this component listened would be missed, so the current state is
    // replayed by hand.
    OnGameStateChanged(GameController::GameState());
}

void GameUI::HandOverControls() {
    // The run belongs to this component's world, so screens in another world hand their controls
    // to a different run.
    RunState& run = RunState::Of(*this);
    run.screens = this;
    run.joy = joy;
    run.progress = progress;
    run.sounds = soundContainer;
}

void GameUI::Update() {
    // The joystick first: the first level starts from it.
    UpdateJoystick(GameController::GameState());
    // Read again, not reused from the call above: the stick's press may just have started the run,
    // and then the hint is updated in this frame and no longer the shop.
    const GameStates state = GameController::GameState();
    if (state == GameStates::Pre) {
        UpdatePlay();
        UpdateShop();
    }
    if (state == GameStates::Game) UpdateHint();
}

bool GameUI::JoystickOn(GameStates state) const {
    return !paused && (state == GameStates::Game || (state == GameStates::Pre && GameController::LevelIndex() == 0));
}

void GameUI::UpdateJoystick(GameStates state) {
    const bool on = JoystickOn(state);
    Show(joy, on);
    // The first level has no play button: the stick's first press plays,
    // unless it began before PLAY was ready (then it waits to be lifted).
    const bool pressing = on && state == GameStates::Pre && joy && joy->Pressing();
    // A stick pressed 0.4 s into the start screen sets earlyPress. At 0.6 s PLAY is ready, but the
    // flag still blocks the held stick; lifting it clears the flag, and the next press plays.
    if (!pressing) earlyPress = false;
    else if (!PlayReady()) earlyPress = true;
    else if (!earlyPress) Play();
}

void GameUI::SetPaused(bool on) {
    // JoystickOn reads this flag too, so the next Update does not switch the stick back on.
    paused = on;
    Show(joy, JoystickOn(GameController::GameState()));
}

void GameUI::UpdatePlay() {
    // Counts real time, so a slowed or stopped game does not lengthen the wait. The last step may
    // end a little below zero, which PlayReady accepts.
    if (playWait > 0.0f) playWait -= engine::Time::unscaledDeltaTime();
    if (playButton) playButton->SetInteractable(PlayReady());
}

void GameUI::UpdateShop() {
    const int damage = GameController::Damage(), income = GameController::Income();
    SetText(soldierButtonText, std::to_string(Inventory::GetSoldierPrice()));
    // Levels are stored from 0 and shown from 1: a stored damage of 2 reads as 3. The factor below
    // is worked out from the stored level, not the shown one.
    Compose(upgradeLevelText, TextKeys::PowerLevel, {std::to_string(damage + 1)});
    Compose(upgradeInfoText, TextKeys::PowerInfo, {Decimal(Projectile::HitFactor(damage), 2, false)});
    SetText(upgradeButtonText, std::to_string(GameController::GetUpgradePrice()));
    Compose(incomeLevelText, TextKeys::IncomeLevel, {std::to_string(income + 1)});
    Compose(incomeInfoText, TextKeys::IncomeRate, {Decimal(PassiveIncome::HourlyCoins(income), 2, true)});
    Compose(incomeWhenText, TextKeys::IncomeWhen, {std::to_string(PassiveIncome::MinHours)});
    SetText(incomeButtonText, std::to_string(GameController::GetIncomePrice()));

    int cell = -1;
    bool notEnoughCoins = false;
    // Only the returned answer matters here; cell and notEnoughCoins are passed because the call
    // takes them.
    Offer(soldierButton, soldierButtonNotification, Inventory::CanBuySoldier(cell, notEnoughCoins));
    Offer(upgradeButton, upgradeButtonNotification, CanBuyUpgrade(GameController::GetUpgradePrice()));
    Offer(incomeButton, incomeButtonNotification, CanBuyUpgrade(GameController::GetIncomePrice()));
    // Why the shop sells nothing, where a save file could not be read.
    Show(shopNotice, GameController::LevelIndex() > 0 && !Inventory::CanSavePurchase());
}

// UpdateShop and both upgrade purchases ask this same question, so what a button offers and what a
// press accepts follow one rule.
bool GameUI::CanBuyUpgrade(int price) { return GameController::CanSave() && GameController::CoinsEnough(price); }

void GameUI::UpdateHint() {
    // Uses the timer as the last frame left it, so a press hides the hint one frame later.
    Show(hint, hintTime <= 0.0f && !LevelController::FightStage());
    if (hintTime > 0.0f) hintTime -= engine::Time::deltaTime();
    // Set after the countdown, so a held stick keeps the timer at its full 5 seconds and the delay
    // runs from the release. The countdown is in game time and stops when the game does.
    if (joy && joy->Pressing()) hintTime = HintDelay;
}

// --- the screens ---------------------------------------------------------------------------

void GameUI::OnGameStateChanged(GameStates state) {
    ShowScreens(state);
    // At once, not at the next frame: a touch right after the play button
    // lands on the stick.
    Show(joy, JoystickOn(state));
    switch (state) {
        case GameStates::Pre: EnterPre(); break;
        case GameStates::Game: EnterGame(); break;
        case GameStates::Won: EnterWon(); break;
        case GameStates::Lost: EnterLost(); break;
    }
}

void GameUI::ShowScreens(GameStates state) {
    Show(preScreen, state == GameStates::Pre);
    Show(gameScreen, state == GameStates::Game);
    Show(endScreen, state == GameStates::Won || state == GameStates::Lost);
    Show(winGroup, state == GameStates::Won);
    Show(loseGroup, state == GameStates::Lost);
}

void GameUI::EnterPre() {
    const int level = GameController::LevelIndex();
    Compose(levelNumber, TextKeys::Level, {std::to_string(level + 1)});
    const bool shop = level > 0;
    Show(soldierButton, shop);
    Show(upgradeButton, shop);
    Show(incomeButton, shop);
    Show(playButton, shop);
    Show(preHint, !shop);
    playWait = PlayDelay;
    // UpdatePlay would disable the button only at the next frame, and a second click could land
    // before that.
    if (playButton) playButton->SetInteractable(false);
    int cell = -1;
    bool notEnoughCoins = false;
    const bool canBuy = Inventory::CanBuySoldier(cell, notEnoughCoins);
    if (tutorial && Tutorial::ShouldPlay(level, Inventory::Data().boughtSoldiers, canBuy)) tutorial->Play();
}

void GameUI::EnterGame() {
    // Zero makes the hint due at once; HintDelay counts only after a touch.
    hintTime = 0.0f;
    SetText(levelIndex, std::to_string(GameController::LevelIndex() + 1));
}

void GameUI::EnterWon() {
    // The reward and the next index come after this handler.
    Compose(fragsTitle, TextKeys::Frags, {std::to_string(LevelController::KilledZombies())});
    SetText(fragsCoins, std::to_string(LevelController::ZombiesScore()));
    SetText(blocksCoins, std::to_string(LevelController::BlocksScore()));
    SetText(rewardCoins, std::to_string(GameController::WinReward));
    SetText(totalCoins, std::to_string(WinTotal(LevelController::ZombiesScore())));
    RunEndHaptic();
    if (soundContainer) soundContainer->PlaySound("win");
    // The index still names the level just won, so the + 1 only turns counting from 0 into
    // counting from 1: index 4 reads as level 5.
    Compose(levelCompleted, TextKeys::LevelCompleted, {std::to_string(GameController::LevelIndex() + 1)});
}

void GameUI::EnterLost() {
    RunEndHaptic();
    if (soundContainer) soundContainer->PlaySound("lose");
}

// --- the controls ---------------------------------------------------------------------------

void GameUI::Play() {
    // Tested before Click, so a press that comes too early gives no sound or vibration either.
    if (!PlayReady()) return;
    Click();
    GameController::StartGame();
}

void GameUI::Restart() {
    Click();
    GameController::RestartGame();
}

void GameUI::Next() {
    Click();
    GameController::Next();
}

void GameUI::BuySoldier() {
    Click();
    int cell = -1;
    std::string name;
    int cost = 0;
    // The cell, name and cost are passed on only after a successful purchase, which fills them in;
    // otherwise they may still be the placeholders set above.
    if (Inventory::BuySoldier(cell, name, cost)) SoldierPurchased(cell, name, cost);
    else if (soldierButton) Refuse(*soldierButton);
}

// The payment and the new level go to the disk as one record.
void GameUI::BuyUpgrade() {
    Click();
    if (!CanBuyUpgrade(GameController::GetUpgradePrice())) return;
    // Stays in scope until the method returns, so it spans both the payment and the new level.
    // Declared after CoinsSpend, it would miss the payment.
    const SaveLoad::Together together;
    // The level rises only once CoinsSpend has reported success, so a failed payment leaves it
    // unchanged.
    if (GameController::CoinsSpend(GameController::GetUpgradePrice())) GameController::SetDamage(GameController::Damage() + 1);
    else if (upgradeButton) Refuse(*upgradeButton);
}

void GameUI::BuyIncome() {
    Click();
    if (!CanBuyUpgrade(GameController::GetIncomePrice())) return;
    // Must come before the payment and outlive SetIncome, as in BuyUpgrade, so that both changes
    // fall within its scope.
    const SaveLoad::Together together;
    if (GameController::CoinsSpend(GameController::GetIncomePrice())) GameController::SetIncome(GameController::Income() + 1);
    else if (incomeButton) Refuse(*incomeButton);
}

void GameUI::Refuse(engine::ui::Button& button) {
    engine::Transform& t = button.transform();
    // A shake still running ends first, so the button never drifts from its place.
    engine::tween::KillTweensOf(button.gameObject(), true);
    engine::tween::PunchPosition(t, engine::Vector3(RefuseShake, 0.0f, 0.0f), RefuseTime, 6, 1.0f);
    if (soundContainer) soundContainer->PlaySound("click", RefusePitch);
    Haptic::Vibrate(30, 30, Haptic::IosFeedback::Medium);
}

// The limit itself counts as heeded: a change at 0.9 s is put back, one at exactly 1.0 s is taken.
bool GameUI::SwitchesHeeded() const { return engine::Time::timeSinceLevelLoad() >= SwitchGrace; }

void GameUI::VibrationChange() {
    if (!vibrationToggle) return;
    // An ignored press must not leave the switch showing what is not so.
    if (!SwitchesHeeded()) return ShowSettings();
    // The switch means "off", so its state is inverted before it is stored. Click follows, so its
    // feedback is requested after the new setting is in force.
    Settings::SetVibration(!vibrationToggle->isOn());
    Click();
}

void GameUI::SoundChange() {
    if (!soundToggle) return;
    if (!SwitchesHeeded()) return ShowSettings();
    Settings::SetSounds(!soundToggle->isOn());
    Click();
}

void GameUI::ShowSettings() {
    // Set without notifying, because a reported change would lead back to VibrationChange, which
    // would call this method again during the grace second and later would store the setting and
    // click.
    if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(!Settings::Vibration());
    if (soundToggle) soundToggle->SetIsOnWithoutNotify(!Settings::Sounds());
}

// Uses this component's own container through the static overload, so the feedback does not depend
// on HandOverControls having run.
void GameUI::Click() { RunState::Click(soundContainer.Get()); }

void GameUI::SoldierPurchased(int index, const std::string& name, int /*cost*/) {
    // The effect needs both a display and a cell with this index. Without either it is skipped,
    // and the name is still recorded below.
    if (const InventoryDisplay* display = InventoryDisplay::Instance().Get())
        if (const Cell* cell = display->CellById(index))
            Oskvane::GameKit::EffectSpawner::SpawnEffect(BuyEffect, cell->transform().position(), engine::IdentityRotation());
    std::vector<std::string>& unlocked = Inventory::Data().unlockedSoldiers;
    // Searched first, so buying a second soldier of the same name adds no second entry. The list
    // is a reference into the inventory's data, so the addition changes the record itself.
    if (std::find(unlocked.begin(), unlocked.end(), name) == unlocked.end()) unlocked.push_back(name);
}

// The 0 stands in for a cost that the longer overload ignores.
void GameUI::SoldierPurchased(int index, const std::string& name) { SoldierPurchased(index, name, 0); }

}  // namespace Harrowmere
