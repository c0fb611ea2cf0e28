/*
 * Sets up a world in which level tests can build barrier rows and whole levels from code-made
 * templates. SetUp points saved data at an empty temporary folder, restarts the static game state
 * and makes the unit templates; Row then describes a barrier row, and MakeBarrier or MakeGenerator
 * uses it. LoadLevel runs a level in a fixed order from a fixed seed and records how many random
 * draws each stage took. MakeGenerator comes before LoadLevel when a test needs a track or a
 * spawner.
 */
#include "game/run/RunState.h"
#include "LevelScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassState.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/combat/Boss.h"
#include "game/level/RotatingWall.h"
#include "kit/feedback/Haptic.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/progress/GameController.h"
#include "kit/progress/SaveLoad.h"
#include "kit/templates/DataBase.h"
#include "kit/templates/Effect.h"
#include "kit/templates/EffectSpawner.h"
#include "kit/util/Helpers.h"
#include "support/DataFolder.h"

namespace level_test {

using Oskvane::GameKit::GameController;

namespace {

// The parameters are fixed and only the name differs, so a test can tell which controller a zombie
// holds. AnimationSpeed starts at 1, the other values at 0.
std::shared_ptr<const AnimatorController> MakeController(const std::string& name) {
    using T = AnimatorParameterType;
    return std::make_shared<AnimatorController>(
        name, std::vector<AnimatorParameter>{{"Offset", T::Float, 0}, {"AnimationSpeed", T::Float, 1}, {"Speed", T::Float, 0},
                                             {"Attack_0", T::Trigger, 0}, {"Attack_1", T::Trigger, 0},
                                             {"Taken", T::Bool, 0}, {"Victory", T::Trigger, 0}});
}

void BuildDebris(GameObject& root) {
    root.AddComponent<Oskvane::GameKit::Effect>().destroyTime = 1.0f;
    root.AddComponent<ParticleSystem>();
    root.AddComponent<ParticleSystemRenderer>();
}

GameObject& Child(GameObject& parent, const char* name, const Vector3& at) {
    GameObject& go = parent.CreateChild(name);
    go.transform().SetLocalPosition(at);
    return go;
}

// Builds one slot of a row. The child order counts: Body is child 0 and Number child 1, and the
// barrier tests reach the number through GetChild(1).
Wall& AddWall(GameObject& row, Slot kind, float x, const RowLayout& layout, const std::shared_ptr<const Template>& bonus,
              const AudioClipPtr& sound) {
    // A wall that slides along X starts 3.5 nearer on Z than the rest of its row.
    GameObject& go = Child(row, "Wall", {x, 0.0f, kind == Slot::SlideX ? -3.5f : 0.0f});
    go.SetTag(kind == Slot::Standing ? "Wall" : "WallMoving");
    BoxCollider& box = go.AddComponent<BoxCollider>();
    // Slots are 2.0 apart, so a width of 1.9 leaves a gap of 0.1 between neighbours. With its
    // centre at 1.0 the box stands on the ground.
    box.SetSize({1.9f, 2.0f, 0.5f});
    box.SetCenter({0.0f, 1.0f, 0.0f});
    Wall* wall = nullptr;
    if (kind == Slot::SlideX || kind == Slot::SlideZ) {
        // MovingWall is itself a Wall, so it takes the place of the plain component; a spinning
        // slot instead gets RotatingWall next to a Wall.
        MovingWall& m = go.AddComponent<MovingWall>();
        m.axis = kind == Slot::SlideX ? MovingWall::Axis::X : MovingWall::Axis::Z;
        m.chance = layout.slideChance;
        wall = &m;
    } else {
        if (kind == Slot::Spin) go.AddComponent<RotatingWall>();
        wall = &go.AddComponent<Wall>();
    }
    Child(go, "Body", {0.0f, 1.0f, 0.0f}).AddComponent<MeshRenderer>(PrimitiveType::Box);
    GameObject& number = Child(go, "Number", {0.0f, 1.0f, -0.3f});
    wall->hpText = number.AddComponent<TextMesh>();
    // The 0.3 on Z cancels the number's -0.3, which puts the marker over the middle of the wall at
    // height 2.
    GameObject& marker = Child(number, "Bonus", {0.0f, 1.0f, 0.3f});
    marker.SetActive(false);
    wall->bonusEffect = marker;
    wall->bonusThreshold = layout.bonusThreshold;
    // The bare name of the effect SetUp registers under Effects/; the two must change together.
    wall->destructionEffect = "TestDebris";
    wall->colorGradient = Gradient::TwoColor({0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    wall->bonus = bonus;
    wall->bonusSound = sound;
    return *wall;
}

// Shared by zombies and the boss. The Zombie is already on the object when its capsule, agent and
// animator are added, so they are linked here afterwards. The animations list must not be empty,
// because the animator starts with its first entry.
void ZombieBody(GameObject& go, Zombie& z, const std::vector<std::shared_ptr<const AnimatorController>>& animations) {
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.35f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    auto& agent = go.AddComponent<NavMeshAgent>();
    agent.SetRadius(0.35f);
    auto& animator = go.AddComponent<Animator>(animations.front());
    z.coll = &capsule;
    z.agent = &agent;
    z.animator = &animator;
    z.animations = animations;
    z.maxHP = 2.0f;
    z.coins = 3;
}

}  // namespace

void LevelScene::SetUp() {
    dir = test_support::TestTempPath("level");
    // Clears what an interrupted run may have left, so that SaveLoad::Init starts without an old
    // save.
    std::filesystem::remove_all(dir);
    Platform::SetPersistentDataPath(dir.string());
    Reset();  // every static back to a new process's state
    Oskvane::GameKit::SaveLoad::Init();
    GameController::Init();
    Resources::RegisterTemplate("Effects/TestDebris", BuildDebris);
    Resources::Register<Material>("GrayMaterial", std::make_shared<Material>("Gray"));
    // Runs after the debris template and the gray material are registered, so both are there for
    // it to find.
    Oskvane::GameKit::DataBase::Init();
    bonusSound = AudioClip::CreateSilent("bonus", 0.2f);
    MakeUnitTemplates();
    // Coarse cells: the tests rebuild the mesh for every level they make.
    world.GetSystem<Navigation>().settings.cellSize = 0.3f;
    controller = &world.CreateGameObject("LevelController").AddComponent<StageDriver>();
    // The tests load levels themselves (LoadLevel), never at the first frame.
    controller->SetEnabled(false);
}

void LevelScene::TearDown() {
    // The world goes first, while statics and the data folder still exist; the path is cleared
    // before the folder is removed.
    world.Quit();
    Reset();
    Platform::SetPersistentDataPath("");
    std::filesystem::remove_all(dir);
}

void LevelScene::Reset() {
    using namespace Oskvane::GameKit;
    engine::ResetClassState();
    // Keep this list in step with what SetUp registers. The unit templates are not in it, since
    // they are held by the fixture and never registered.
    for (const char* path : {"Effects/TestDebris", "GrayMaterial"}) Resources::Unregister(path);
}

// Changes level by way of a save: it writes the progress, then restarts SaveLoad and after it
// GameController, so both begin as a new process would at that level.
void LevelScene::SetLevel(int levelIndex) {
    using namespace Oskvane::GameKit;
    // The coins are read before GameController is reset, so they carry over to the new level.
    SaveLoad::SaveProgress(ProgressData(levelIndex, GameController::Coins(), 0, 0, 0, false));
    SaveLoad::ResetForTests();
    SaveLoad::Init();
    GameController::ResetForTests();
    GameController::Init();
}

void LevelScene::MakeUnitTemplates() {
    zombieA = MakeController("ZombieA");
    zombieB = MakeController("ZombieB");
    soldier = std::make_shared<Template>("TestSoldier", [](GameObject& go) {
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        Soldier& s = go.AddComponent<Soldier>();
        s.team = Teams::Player;
        s.coll = &capsule;
    });
    // Captured by value in the builders below, which run at each instantiation, after this local
    // is gone.
    const auto animations = std::vector<std::shared_ptr<const AnimatorController>>{zombieA, zombieB};
    trackZombie = std::make_shared<Template>("TestTrackZombie", [animations](GameObject& go) {
        ZombieBody(go, go.AddComponent<Zombie>(), animations);
    });
    // Appends, so a second call on the same fixture would double the arena list; SetUp calls it
    // once.
    for (const char* name : {"TestWalker", "TestRunner"})
        arenaZombies.push_back(std::make_shared<Template>(name, [animations](GameObject& go) {
            ZombieBody(go, go.AddComponent<Zombie>(), animations);
        }));
    boss = std::make_shared<Template>("TestBoss", [animations](GameObject& go) {
        ZombieBody(go, go.AddComponent<Boss>(), animations);
    });
}

// Only describes the row; walls are made each time the template is instantiated. The builder
// therefore holds its own copies of the layout, bonus and sound, as the caller's layout may no
// longer exist by then.
std::shared_ptr<const Template> LevelScene::Row(const std::string& name, const RowLayout& layout) {
    const std::shared_ptr<const Template> bonus = soldier;
    const AudioClipPtr sound = bonusSound;
    return std::make_shared<Template>(name, [layout, bonus, sound](GameObject& root) {
        Barrier& b = root.AddComponent<Barrier>();
        b.barrierType = layout.type;
        // Slots are centred on x = 0: four of them stand at -3, -1, 1 and 3. Walls are added in
        // slot order, so an index into walls is the slot number.
        for (size_t i = 0; i < layout.slots.size(); ++i)
            b.walls.emplace_back(AddWall(root, layout.slots[i], -3.0f + 2.0f * static_cast<float>(i), layout, bonus, sound));
    });
}

// The template must have a Barrier on its root, as those from Row do, since the result is
// dereferenced unchecked. Set is left to the caller, so a test can look at the row between the
// two. The world owns the object.
Barrier& LevelScene::MakeBarrier(const Template& tpl, float z) {
    GameObject* go = world.Instantiate(tpl, {0.0f, 0.0f, z}, IdentityRotation());
    return *go->GetComponent<Barrier>();
}

// Only assembles the parts; nothing is generated until LoadLevel. Ground, arena and spawner are
// children of the helicopter, so their positions are relative to it and they move with it.
Generator& LevelScene::MakeGenerator(std::vector<std::shared_ptr<const Template>> rows) {
    // With no rows given, the generator still gets one plain row to choose from.
    if (rows.empty()) rows.push_back(Row("Plain"));
    helicopter = &world.CreateGameObject("Helicopter");
    GameObject& ground = world.CreateGameObject("Ground", &helicopter->transform());
    ground.transform().SetLocalPosition({0.0f, 0.0f, -40.0f});
    ground.AddComponent<NavMeshSource>().size = {8.0f, 100.0f};
    GameObject& arena = world.CreateGameObject("Arena", &helicopter->transform());
    arena.transform().SetLocalPosition({0.0f, 0.0f, 20.0f});
    arena.AddComponent<NavMeshSource>().size = {14.0f, 30.0f};
    GameObject& spawnerGo = world.CreateGameObject("Spawner", &helicopter->transform());
    spawnerGo.transform().SetLocalPosition({0.0f, 0.0f, 8.0f});
    spawner = &spawnerGo.AddComponent<ZombieSpawner>();
    spawner->zombies = arenaZombies;
    spawner->boss = boss;
    generator = &world.CreateGameObject("Generator").AddComponent<Generator>();
    generator->soldiers = {soldier};
    generator->barriers = std::move(rows);
    generator->helicopter = helicopter;
    generator->zombiePrefab = trackZombie;
    return *generator;
}

// Works without MakeGenerator too: the spawner and generator steps are then skipped, and the
// controller and the announcement still run.
void LevelScene::LoadLevel(int levelIndex) {
    SetLevel(levelIndex);
    // The controller's own LoadLevel gives it this level's LevelData (which
    // zombies read when they are enabled); the spawner sits it out.
    if (spawner) spawner->SetEnabled(false);
    controller->LoadLevel();
    if (spawner) spawner->SetEnabled(true);
    // Then what the run controller does: seed, parameters, track, announce.
    Random::InitState(levelIndex);
    // Taken after seeding and after the spawner is enabled again, so draws made by those steps are
    // not counted. With 100 here, 140 after Generate and 143 after the announcement,
    // generatorDraws is 40 and announceDraws is 3. Draws made while constructing LevelData would
    // fall to the generator.
    const std::uint64_t seeded = Random::DrawCount();
    const LevelData data(levelIndex);
    if (generator) generator->Generate(data);
    generatorDraws = Random::DrawCount() - seeded;
    Oskvane::GameKit::LevelControllerBase::onLevelChanged.Invoke(controller);
    announceDraws = Random::DrawCount() - seeded - generatorDraws;
}

// Counts source objects by name, "bonus_source" for the clip "bonus", and not by playback state; a
// source counts until it is destroyed.
int LevelScene::SoundsPlaying(const std::string& clip) const {
    int n = 0;
    for (const auto& go : world.Objects())
        if (go->name() == clip + "_source" && !go->IsDestroyed()) ++n;
    return n;
}

int LevelScene::Coins() { return GameController::Coins(); }

// Nothing is filtered out, so index i is slot i, standing or not. The pointers do not own the
// walls.
std::vector<Wall*> WallsOf(const Barrier& b) {
    std::vector<Wall*> out;
    for (const auto& w : b.walls) out.push_back(w.Get());
    return out;
}

// False for a wall that is gone as well as for one switched off. It reads the wall's own active
// flag, so an inactive parent makes no difference.
std::vector<bool> Standing(const Barrier& b) {
    std::vector<bool> out;
    for (const auto& w : b.walls) out.push_back(w && w->gameObject().activeSelf());
    return out;
}

}  // namespace level_test
