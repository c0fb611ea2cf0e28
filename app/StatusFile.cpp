/*
 * Turns the running game's state into one JSON text and keeps a file in step with it.
 * ScreenStatusJson builds the document from the world and the game's static state, passing a
 * single Json writer through helpers that each append one keyed section, so every Open needs its
 * Close before the next section starts. StatusFile::Write compares that text with the last one
 * written and replaces the file only when they differ. Anything added to the document that changes
 * every frame would therefore cause a write every frame.
 */
#include "app/StatusFile.h"

#include <array>
#include <optional>
#include <utility>

#include "app/Json.h"
#include "app/ShopPolicy.h"
#include "content/Screens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/ui/Text.h"
#include "game/combat/Soldier.h"
#include "game/flow/LevelController.h"
#include "game/inventory/Cell.h"
#include "game/inventory/InventoryDisplay.h"
#include "game/ui/GameUI.h"
#include "kit/progress/GameController.h"
#include "kit/templates/Effect.h"

namespace app {

using engine::Vector2;
using Oskvane::GameKit::GameController;
namespace Controls = Harrowmere::Content::Controls;
namespace Texts = Harrowmere::Content::ScreenTexts;

namespace {

constexpr std::array kControls{
    Controls::kPlay,    Controls::kSoldier,    Controls::kUpgrade,        Controls::kIncome,
    Controls::kVibration, Controls::kSound,    Controls::kMenu,           Controls::kPause,
    Controls::kNext,    Controls::kRestart,    Controls::kCollect,        Controls::kTutorialOk,
    Controls::kResume,  Controls::kPauseSound, Controls::kPauseVibration, Controls::kLanguage,
    Controls::kFullScreen, Controls::kQuit,
};
constexpr std::array kTexts{Texts::kCoins,      Texts::kLevelNumber, Texts::kRunLevel,
                            Texts::kLevelCompleted, Texts::kFragsTitle, Texts::kFragsCoins,
                            Texts::kBlocksCoins, Texts::kRewardCoins, Texts::kTotalCoins, Texts::kLanguageName,
                            Texts::kSaveWarning, Texts::kShopNotice};
// Matched against whole game object names. An entry's position here is also its index into the
// counters in Effects.
constexpr std::array kEffects{"MergeEffect", "BuyEffect"};

// Screen pixels (y up) to window pixels (y down).
Vector2 ToWindow(const Vector2& p) { return {p.x, engine::Input::screenSize().y - p.y}; }

void Controls_(Json& j, const engine::World& world) {
    j.Key("controls").Open('{');
    for (const char* name : kControls) {
        const auto view = Harrowmere::Content::FindControl(world, name);
        // A control that is not found leaves out its key altogether, so a reader must test for the
        // key and not expect a null.
        if (!view) continue;
        const engine::ui::Rect& r = view->rect;
        // The rect's origin is its lower left corner with y up, so the height is added before
        // flipping. On a screen 800 high, y 100 and height 50 put the top edge at 150, which
        // becomes window y 650.
        const Vector2 topLeft = ToWindow({r.x, r.y + r.height});
        j.Key(name).Open('{');
        j.Key("at").Vec(ToWindow(r.center()));
        j.Key("rect").Open('[').Num(topLeft.x).Num(topLeft.y).Num(r.width).Num(r.height).Close(']');
        j.Key("pressable").Bool(view->pressable);
        j.Close('}');
    }
    j.Close('}');
}

void Texts_(Json& j, const engine::World& world) {
    j.Key("texts").Open('{');
    for (const char* name : kTexts) {
        const engine::GameObject* go = world.Find(name);
        const auto* text = go ? go->GetComponent<engine::ui::Text>() : nullptr;
        if (text && text->isActiveAndEnabled()) j.Key(name).Str(text->text());
    }
    j.Close('}');
}

void Cells(Json& j) {
    j.Key("cells").Open('[');
    // Without a display the array is still written, but empty.
    if (const Harrowmere::InventoryDisplay* display = Harrowmere::InventoryDisplay::Instance().Get())
        for (const auto& handle : display->Cells()) {
            const Harrowmere::Cell* cell = handle.Get();
            if (!cell) continue;
            j.Open('{').Key("id").Int(cell->Id());
            j.Key("soldier").Str(cell->Soldier() ? cell->Soldier()->name() : "");
            // Grab and tile are looked up separately, so a cell may carry both, one or neither.
            if (const auto grab = ShopPolicy::GrabPoint(cell->Id())) j.Key("grab").Vec(ToWindow(*grab));
            if (const auto tile = ShopPolicy::TilePoint(cell->Id())) j.Key("tile").Vec(ToWindow(*tile));
            j.Close('}');
        }
    j.Close(']');
}

void Effects(Json& j, const engine::World& world) {
    // Starts at zero so that an effect with no live object is still reported, as 0.
    std::array<int, kEffects.size()> live{};
    for (const Oskvane::GameKit::Effect* e : world.FindObjectsOfType<Oskvane::GameKit::Effect>())
        for (std::size_t i = 0; i < kEffects.size(); ++i)
            if (!e->gameObject().IsDestroyed() && e->gameObject().name() == kEffects[i]) ++live[i];
    j.Key("effects").Open('{');
    for (std::size_t i = 0; i < kEffects.size(); ++i) j.Key(kEffects[i]).Int(live[i]);
    j.Close('}');
}

}  // namespace

std::string ScreenStatusJson(const engine::World& world) {
    Json j;
    j.Open('{');
    j.Key("scene").Str(world.SceneName(world.ActiveSceneIndex()));
    j.Key("gameState").Str(Oskvane::GameKit::ToString(GameController::GameState()));
    j.Key("levelIndex").Int(GameController::LevelIndex());
    j.Key("coins").Int(GameController::Coins());
    j.Key("damage").Int(GameController::Damage());
    j.Key("income").Int(GameController::Income());
    j.Key("fightStage").Bool(Harrowmere::LevelController::FightStage());
    const Harrowmere::GameUI* ui = Harrowmere::GameUI::Instance().Get();
    j.Key("paused").Bool(ui && ui->Paused());
    j.Key("squad").Int(static_cast<long long>(Harrowmere::Soldier::TakenSoldiers().size()));
    Controls_(j, world);
    Texts_(j, world);
    // Outside Pre the "cells" key is absent, which differs from the empty array Cells writes when
    // there is no display.
    if (GameController::GameState() == Oskvane::GameKit::GameStates::Pre) Cells(j);
    Effects(j, world);
    j.Close('}');
    return j.text;
}

bool StatusFile::Write(const engine::World& world) {
    // Write later drops this text's opening brace to put the frame in front: {"scene":"Game"} at
    // frame 12 becomes {"frame":12,"scene":"Game"}. The added comma relies on at least one member
    // following.
    std::string json = ScreenStatusJson(world);
    // last_ starts empty and the document never is, so the first call gets past this test.
    if (json == last_) return true;
    // The frame of the change goes first, outside the comparison.
    const std::string doc = "{\"frame\":" + std::to_string(world.time().frameCount) + "," + json.substr(1);
    const engine::IoStatus written = file_.Replace(engine::Files::Bytes(doc.begin(), doc.end()));
    if (!written) {
        if (!warned_) engine::Log::Warning("cannot write the status file '" + file_.path() + "': " + written.error().message);
        // Never cleared, even if a later write succeeds, because Failed reports on the whole run.
        warned_ = true;
        return false;
    }
    // Stored only after a successful write. After a failure the old text stays, so the next call
    // tries again even if the game has not changed since.
    last_ = std::move(json);
    return true;
}

}  // namespace app
