#pragma once
// A small combat scene for the combat tests, run headless frame by frame:
// the game state machine on a temporary data folder, a level controller
// whose stage a test may switch, the run screen's joystick (driven through
// engine::Input and the event system, as the player drives it), a main
// camera behind the squad, flat navigable ground, and test-local unit and
// effect templates whose numbers belong to the tests alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/platform/android/EmulatedAndroid.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Boss.h"
#include "game/combat/Projectile.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/flow/LevelController.h"
#include "game/ui/GameUI.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/feedback/SoundEmitter.h"
#include "kit/input/Joy.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "kit/templates/DataBase.h"
#include "kit/templates/Effect.h"
#include "kit/templates/EffectSpawner.h"
#include "kit/util/Helpers.h"

namespace combat_test {

using namespace engine;
using namespace Harrowmere;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;

inline constexpr float kDt = 0.02f;  // one physics step per frame
inline const Vector2 kStickCentre(540, 300);

// The tests switch the stage themselves: the run controller's own per-frame
// step (loss without a squad, win, progress, squad centre) stays out.
struct StageDriver : LevelController {
    using LevelController::SetFightStage;
    using LevelController::SetSoldierAveragePos;
    void Tick(GameStates) override {}
};

// Test-side views of protected unit state.
struct SoldierView : Soldier {
    using Soldier::ShotOrigin;
    using Soldier::target;
    using Soldier::targetDir;
};

// Unit stats of the test templates.
struct SoldierStats {
    float maxHP = 10.0f;
    float damage = 5.0f;
    float fireDelay = 0.1f;
    float attackDist = 20.0f;
    float maxSpeed = 4.0f;
    float acceleration = 100.0f;  // full speed within one step
};
struct ZombieStats {
    float maxHP = 2.0f;
    float damage = 1.0f;
    float fireDelay = 1.0f;
    float attackDist = 0.7f;
    float runDist = 10.0f;
    float speed = 2.0f;
    int coins = 3;
};

class CombatScene : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The level index and damage upgrade of the progress file the game loads.
    void LoadProgress(int levelIndex, int damageLevel);

    // Units, built in one build step so their hooks see every authored field.
    Soldier& AddSoldier(const Vector3& at, bool taken, const SoldierStats& stats = {});
    Zombie& AddZombie(const Vector3& at, const ZombieStats& stats = {});
    Boss& AddBoss(const Vector3& at, const ZombieStats& stats);
    // A box on the "Default" layer (walls are there) with a tag.
    GameObject& AddBox(const Vector3& at, const Vector3& size, const std::string& tag, int layer = 0);

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.Frame(kDt);
    }
    void StartRun() { GameController::StartGame(); }
    static void SetFight(bool on) { StageDriver::SetFightStage(on); }

    // The player's finger on the stick: held at an offset from its centre
    // (maxDist 64 gives a full value), or lifted.
    void HoldStick(const Vector2& offset);
    void ReleaseStick();

    // Rifle sounds started on a soldier's emitter so far.
    static std::uint64_t RiflePlays(const Soldier& s);
    static int EffectsAlive() { return Oskvane::GameKit::EffectSpawner::EffectsCounts; }

    // The vibrations the haptics asked for, newest last.
    const std::vector<android::EmulatedAndroid::Vibration>& Vibrations() const { return vibrator->Vibrations(); }

    std::filesystem::path dir;
    World world;
    std::shared_ptr<android::EmulatedAndroid> vibrator = std::make_shared<android::EmulatedAndroid>();
    StageDriver* controller = nullptr;
    Oskvane::GameKit::Joy* joy = nullptr;
    GameObject* cameraObject = nullptr;
    std::shared_ptr<const AnimatorController> soldierAnimator;
    std::shared_ptr<const AnimatorController> zombieAnimator;
    MaterialPtr gray;
    MaterialPtr paint;
    bool stickHeld_ = false;
    Vector2 stickAt_{0.0f};

private:
    void BuildScene();
    void BuildJoystick(GameObject& canvas);
    void RegisterTemplates();
    void FillZombie(GameObject& go, Zombie& z, const ZombieStats& stats);
};

// Layers of the test scene (named once per process).
int SoldierLayer();
int BulletLayer();
int ZombieLayer();

}  // namespace combat_test
