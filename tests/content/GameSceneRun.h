#pragma once
// The game scene run headless at 540 x 960 on a fixed clock with the shipped
// content: the fixture of the tests of the grid, the screens and the windows
// over them, which reach them as a player does, through the engine's
// pointer path and keys.
#include <cstdint>
#include <string>

#include "content/CombatContentScene.h"
#include "content/Boot.h"
#include "engine/platform/Platform.h"
#include "game/inventory/Inventory.h"
#include "game/inventory/InventoryDisplay.h"
#include "game/ui/GameUI.h"
#include "game/ui/PassiveIncome.h"
#include "kit/services/NotificationManager.h"
#include "kit/services/Performancer.h"
#include "kit/services/Services.h"
#include "kit/templates/Effect.h"
#include "kit/text/LanguageManager.h"
#include "engine/core/Application.h"
#include "support/Progress.h"

namespace content_test {

class GameSceneRun : public CombatContent {
protected:
    static constexpr std::int64_t kHour = 3600LL * engine::Platform::kTicksPerSecond;
    static constexpr std::int64_t kNow = 639'134'496'000'000'000 + 10 * kHour;

    void SetUp() override {
        CombatContent::SetUp();
        ResetScene();
        engine::Platform::SetFixedLocalTicks(kNow);
        engine::Input::SetScreenSize({540.0f, 960.0f});
    }
    void TearDown() override {
        CombatContent::TearDown();
        ResetScene();
        engine::Platform::SetFixedLocalTicks(0);
    }
    // The class-level state goes with CombatContent's reset.
    static void ResetScene() { engine::Application::Reset(); }
    // The progress the scene starts from; `away` is the time since the last start.
    static void Progress(int level, int coins = 0, int incomeLevel = 0, std::int64_t away = 0) {
        test_support::StartFromProgress({level, coins, 0, incomeLevel, kNow - away, false});
    }
    // The boot scene, as a start-up loads it, then the game scene it moves
    // on to, and the game's first frame.
    void LoadGameScene() {
        Harrowmere::Content::RegisterScenes(world);
        world.LoadSceneNow(world.SceneIndexByName(Harrowmere::Content::kBootScene));
        Oskvane::GameKit::LanguageManager::Init();
        const int game = world.SceneIndexByName(Harrowmere::Content::kGameScene);
        for (int i = 0; i < 10 && world.ActiveSceneIndex() != game; ++i) Frames(1);
        ASSERT_EQ(world.ActiveSceneIndex(), game);
        Frames(1);
    }
    // Frames until the start screen's play takes a press (it does half a
    // second after the screen shows); how many.
    int WaitForPlay() {
        int n = 0;
        for (const Harrowmere::GameUI* ui = Harrowmere::GameUI::Instance().Get(); ui && !ui->PlayReady() && n < 120; ++n)
            Frames(1);
        return n;
    }
    void ClickAt(const engine::Vector2& at) {
        engine::Input::FeedPointer(at, true);
        Frames(1);
        engine::Input::FeedPointer(at, false);
        Frames(1);
    }
    void Drag(const engine::Vector2& from, const engine::Vector2& to) {
        engine::Input::FeedPointer(from, true);
        Frames(1);
        for (int i = 1; i <= 5; ++i) {
            engine::Input::FeedPointer(from + (to - from) * (static_cast<float>(i) / 5.0f), true);
            Frames(1);
        }
        engine::Input::FeedPointer(to, false);
        Frames(1);
    }
    // Effects of that name standing at the point, not on their way out.
    int LiveEffects(const std::string& name, const engine::Vector3& at) const {
        int n = 0;
        for (const Oskvane::GameKit::Effect* e : world.FindObjectsOfType<Oskvane::GameKit::Effect>())
            if (e->gameObject().name() == name && !e->gameObject().IsDestroyed() &&
                glm::distance(e->transform().position(), at) < 1e-3f)
                ++n;
        return n;
    }
};

}  // namespace content_test
