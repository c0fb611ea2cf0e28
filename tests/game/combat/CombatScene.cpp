/*
 * Sets up a small playable level for the combat tests and builds the units they put in it. SetUp
 * clears the process-wide state, loads saves from an empty folder, registers the effect templates
 * and animator controllers, and then builds the camera, level driver, joystick and walkable ground
 * before running one frame. Tests then add units and boxes, or steer through pointer input.
 * Templates and controllers have to exist before the units that use them, and TearDown takes the
 * shared registrations away again.
 */
#include "game/run/RunState.h"
#include "CombatScene.h"

#include "engine/core/ClassState.h"
#include "kit/feedback/Haptic.h"
#include "support/DataFolder.h"

namespace combat_test {

namespace {

// Names the layer before looking it up, because the lookup goes by name. The callers keep the
// result in a static, so each name is registered once, on first use.
int NamedLayer(int index, const char* name) {
    LayerMask::SetLayerName(index, name);
    return LayerMask::NameToLayer(name);
}

// Both kinds share the parameters that the actor base sets and the two attack triggers; soldiers
// also get Taken and Victory. A unit that sets a new parameter needs it added here.
std::shared_ptr<const AnimatorController> MakeController(const std::string& name, bool soldier) {
    using T = AnimatorParameterType;
    std::vector<AnimatorParameter> params = {
        {"Offset", T::Float, 0}, {"AnimationSpeed", T::Float, 1}, {"Speed", T::Float, 0},
        {"Attack_0", T::Trigger, 0}, {"Attack_1", T::Trigger, 0},
    };
    if (soldier) {
        params.push_back({"Taken", T::Bool, 0});
        params.push_back({"Victory", T::Trigger, 0});
    }
    return std::make_shared<AnimatorController>(name, params,
                                                std::vector<AnimatorControllerLayer>{{"Base Layer", soldier}});
}

// The soldiers' shot: an effect root, its bullet on a child.
void BuildShot(GameObject& root) {
    root.AddComponent<Oskvane::GameKit::Effect>().destroyTime = 0.45f;
    GameObject& bullet = root.CreateChild("Bullet");
    bullet.SetLayer(BulletLayer());
    auto& body = bullet.AddComponent<Rigidbody>();
    auto& sphere = bullet.AddComponent<SphereCollider>();
    sphere.SetRadius(0.05f);
    auto& p = bullet.AddComponent<Projectile>();
    p.rigid = &body;
    p.coll = &sphere;
    p.spread = 0.0f;
    p.hitEffect = "TestHit";
    // The bullet can hit the default layer, where plain boxes may stand, and zombies. Soldiers are
    // left out, so a squad doesn't shoot its own members.
    p.layerMask = LayerBit(0) | LayerBit(ZombieLayer());
}

void BuildPuff(GameObject& root) { root.AddComponent<Oskvane::GameKit::Effect>().destroyTime = 1.0f; }

}  // namespace

int SoldierLayer() {
    static const int layer = NamedLayer(9, "Soldier");
    return layer;
}
int BulletLayer() {
    static const int layer = NamedLayer(10, "Bullet");
    return layer;
}
int ZombieLayer() {
    static const int layer = NamedLayer(11, "Zombie");
    return layer;
}

void CombatScene::SetUp() {
    dir = test_support::TestTempPath("combat");
    // Saves left by an earlier test would otherwise be loaded by SaveLoad::Init below.
    std::filesystem::remove_all(dir);
    Platform::SetPersistentDataPath(dir.string());
    TearDown();  // every static back to a new process's state
    Oskvane::GameKit::SaveLoad::Init();
    GameController::Init();
    // Zombies pass through each other and through soldiers, and bullets through soldiers and each
    // other. Bullets against zombies and soldiers against soldiers stay on; the second pair lets a
    // soldier's body reach another's Take volume, which is on the same layer.
    Physics::IgnoreLayerCollision(ZombieLayer(), ZombieLayer());
    Physics::IgnoreLayerCollision(ZombieLayer(), SoldierLayer());
    Physics::IgnoreLayerCollision(BulletLayer(), SoldierLayer());
    Physics::IgnoreLayerCollision(BulletLayer(), BulletLayer());
    Input::SetScreenSize({1080, 1920});
    RegisterTemplates();
    soldierAnimator = MakeController("TestSoldier", true);
    zombieAnimator = MakeController("TestZombie", false);
    gray = std::make_shared<Material>("Gray");
    paint = std::make_shared<Material>("Paint");
    paint->SetColor({0.2f, 0.5f, 0.9f});
    Resources::Register<Material>("GrayMaterial", gray);
    android::SetBridge(vibrator);
    BuildScene();
    Frame();  // the scene's starts: the first level load, the screens' instance
}

void CombatScene::TearDown() {
    using namespace Oskvane::GameKit;
    engine::ResetClassState();
    android::SetBridge(nullptr);
    Physics::ResetLayerCollisions();
    Input::Reset();
    // The resource registry outlives a test, so what SetUp registered is removed by path. A
    // template added to RegisterTemplates belongs in this list too.
    for (const char* path : {"Effects/TestShot", "Effects/TestHit", "Effects/TestDeath", "GrayMaterial"})
        Resources::Unregister(path);
}

// Saves the record, then forgets it and reads it back, so the game starts from the file as a new
// process would. SaveLoad has to be ready before GameController::Init. The scene already exists by
// now, so its plan is replaced by hand.
void CombatScene::LoadProgress(int levelIndex, int damageLevel) {
    using namespace Oskvane::GameKit;
    SaveLoad::SaveProgress(ProgressData(levelIndex, 0, damageLevel, 0, 0, false));
    SaveLoad::ResetForTests();
    SaveLoad::Init();
    GameController::ResetForTests();
    GameController::Init();
    // The scene plays the level of that index, as a level load would plan it.
    world.GetSystem<Harrowmere::RunState>().SetPlan(Harrowmere::LevelPlan::For(levelIndex));
}

// Templates are registered under the Effects folder, while the units' effect fields hold the bare
// name: "TestHit" there means "Effects/TestHit" here.
void CombatScene::RegisterTemplates() {
    Resources::RegisterTemplate("Effects/TestShot", BuildShot);
    Resources::RegisterTemplate("Effects/TestHit", BuildPuff);
    Resources::RegisterTemplate("Effects/TestDeath", BuildPuff);
    Oskvane::GameKit::DataBase::Init();
}

// The joystick is built before GameUI, which takes the joy pointer that BuildJoystick fills in.
// The ground is added and the navigation built last, before any zombie with an agent arrives.
void CombatScene::BuildScene() {
    world.Build([&] {
        cameraObject = &world.CreateGameObject("Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0, 6, -8});
        cameraObject->AddComponent<Camera>();
        controller = &world.CreateGameObject("LevelController").AddComponent<StageDriver>();
        GameObject& canvas = world.CreateGameObject("Canvas");
        canvas.AddComponent<ui::RectTransform>();
        canvas.AddComponent<ui::Canvas>();
        BuildJoystick(canvas);
        world.CreateGameObject("GameUI").AddComponent<GameUI>().joy = joy;
    });
    // After the canvas's first layout, which places its children by their anchors.
    joy->movable->transform().SetPosition(Vector3(kStickCentre, 0.0f));
    Navigation& nav = world.GetSystem<Navigation>();
    nav.AddGroundRectangle({0, 0, 30}, {24, 90});
    ASSERT_TRUE(nav.Build());
}

// The touch area spans the canvas width and is 600 high from the bottom edge. Its image receives
// the pointer; the handle's image opts out, so a press on the handle still reaches the area.
void CombatScene::BuildJoystick(GameObject& canvas) {
    GameObject& area = world.CreateGameObject("Joy", &canvas.transform());
    auto& rt = area.AddComponent<ui::RectTransform>();
    rt.SetAnchors({0, 0}, {1, 0});
    rt.SetPivot({0.5f, 0.0f});
    rt.SetSizeDelta({0, 600});
    rt.SetAnchoredPosition({0, 0});
    area.AddComponent<ui::Image>();
    GameObject& knob = world.CreateGameObject("Handle", &area.transform());
    knob.AddComponent<ui::RectTransform>().SetSizeDelta({100, 100});
    knob.AddComponent<ui::Image>().SetRaycastTarget(false);
    joy = &area.AddComponent<Oskvane::GameKit::Joy>();
    joy->movable = &knob;
    joy->smoothing = 1.0f / kDt;  // the smoothed value follows within one frame
}

// The first call presses at the centre and then drags; later calls only drag. Offsets count from
// the centre and don't add up: {100, 0} followed by {0, 50} ends 50 above it.
void CombatScene::HoldStick(const Vector2& offset) {
    const Vector2 to = kStickCentre + offset;
    if (!stickHeld_) Input::FeedPointer(kStickCentre, true);
    Input::FeedPointer(to, true);
    stickHeld_ = true;
    stickAt_ = to;
}

// Lets go at the last held position, so the release itself doesn't move the stick. Does nothing
// when the stick isn't held.
void CombatScene::ReleaseStick() {
    if (stickHeld_) Input::FeedPointer(stickAt_, false);
    stickHeld_ = false;
}

// Gives 0 when there is no rifle sound or no audio source yet, so tests can compare values from
// before and after a shot without checking for either.
std::uint64_t CombatScene::RiflePlays(const Soldier& s) {
    const AudioSource* src = s.rifleSound ? s.rifleSound->Source() : nullptr;
    return src ? src->playId() : 0;
}

// Adds the components first and the Soldier last, because its fields point at them. SetTaken
// follows once the build is complete, so it acts on a fully wired soldier.
Soldier& CombatScene::AddSoldier(const Vector3& at, bool taken, const SoldierStats& stats) {
    Soldier* made = nullptr;
    world.Build([&] {
        GameObject& go = world.CreateGameObject("Soldier");
        go.SetLayer(SoldierLayer());
        go.transform().SetPosition(at);
        auto& body = go.AddComponent<Rigidbody>();
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        // A centre at 0.9 with a height of 1.8 puts the capsule's foot at the object's own
        // position, so units placed at y 0 stand on the ground.
        capsule.SetCenter({0, 0.9f, 0});
        auto& anim = go.AddComponent<Animator>(soldierAnimator);
        auto& mesh = go.AddComponent<MeshRenderer>(PrimitiveType::Box, paint);
        auto& rifle = go.AddComponent<Oskvane::GameKit::SoundEmitter>();
        rifle.clips = {AudioClip::CreateSilent("rifle", 0.1f)};
        GameObject& voice = go.CreateChild("Voice");
        auto& sounds = voice.AddComponent<Oskvane::GameKit::SoundContainer>();
        Oskvane::GameKit::SoundContainer::Sound step;
        step.id = "footstep";
        step.clips = {AudioClip::CreateSilent("step", 0.05f)};
        sounds.SetSounds({step});
        GameObject& take = go.CreateChild("Take");
        take.SetTag("Take");
        take.SetLayer(SoldierLayer());
        auto& volume = take.AddComponent<SphereCollider>();
        // As a trigger it reports contact without pushing, and its radius of 0.6 reaches beyond
        // the body's 0.3.
        volume.SetIsTrigger(true);
        volume.SetRadius(0.6f);
        volume.SetCenter({0, 0.9f, 0});
        GameObject& aura = go.CreateChild("Aura");
        auto& particles = aura.AddComponent<ParticleSystem>();
        GameObject& grip = go.CreateChild("Grip");
        grip.transform().SetLocalPosition({0.1f, 1.2f, 0.5f});

        Soldier& s = go.AddComponent<Soldier>();
        s.team = Teams::Player;
        s.animator = &anim;
        s.coll = &capsule;
        s.meshRenderers = {&mesh};
        s.maxHP = stats.maxHP;
        s.damage = stats.damage;
        s.fireDelay = stats.fireDelay;
        s.attackDist = stats.attackDist;
        s.maxSpeed = stats.maxSpeed;
        s.fireEffect = "TestShot";
        s.deathEffect = "TestDeath";
        s.rigid = &body;
        s.acceleration = stats.acceleration;
        s.takeSound = AudioClip::CreateSilent("take", 0.1f);
        s.takeColl = &take;
        s.leftHandIK = &grip;
        s.soundContainer = &sounds;
        s.rifleSound = &rifle;
        s.damageGradient = Gradient::TwoColor({1, 1, 0}, {1, 0, 0});
        s.damageEffect = &particles;
        made = &s;
    });
    made->SetTaken(taken);
    return *made;
}

// Looks up the animator, collider and agent on the object, so ZombieBody has to run first. The
// speed is missing here because ZombieBody gives it to the agent.
void CombatScene::FillZombie(GameObject& go, Zombie& z, const ZombieStats& stats) {
    go.SetLayer(ZombieLayer());
    z.team = Teams::Enemy;
    z.animator = go.GetComponent<Animator>();
    z.coll = go.GetComponent<Collider>();
    z.agent = go.GetComponent<NavMeshAgent>();
    z.maxHP = stats.maxHP;
    z.damage = stats.damage;
    z.fireDelay = stats.fireDelay;
    z.attackDist = stats.attackDist;
    z.runDist = stats.runDist;
    z.coins = stats.coins;
    z.deathEffect = "TestDeath";
    z.hitEffect = "TestHit";
    // The animator is created without a controller and this list supplies it. With a single entry,
    // the choice can't vary between tests.
    z.animations = {zombieAnimator};
}

namespace {
void ZombieBody(GameObject& go, const Vector3& at, float speed,
                const std::shared_ptr<const AnimatorController>& controller) {
    go.transform().SetPosition(at);
    go.AddComponent<Rigidbody>();
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.35f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    auto& agent = go.AddComponent<NavMeshAgent>();
    agent.SetSpeed(speed);
    agent.SetRadius(0.35f);
    go.AddComponent<Animator>(controller);
}
}  // namespace

Zombie& CombatScene::AddZombie(const Vector3& at, const ZombieStats& stats) {
    Zombie* made = nullptr;
    world.Build([&] {
        GameObject& go = world.CreateGameObject("Zombie");
        ZombieBody(go, at, stats.speed, nullptr);
        made = &go.AddComponent<Zombie>();
        FillZombie(go, *made, stats);
    });
    return *made;
}

// A zombie with a health bar: the same body and stats, plus a bar 2.5 up, above the 1.8 high
// capsule, with separate images for its two fills.
Boss& CombatScene::AddBoss(const Vector3& at, const ZombieStats& stats) {
    Boss* made = nullptr;
    world.Build([&] {
        GameObject& go = world.CreateGameObject("Boss");
        ZombieBody(go, at, stats.speed, nullptr);
        made = &go.AddComponent<Boss>();
        FillZombie(go, *made, stats);
        GameObject& bar = go.CreateChild("Bar");
        bar.transform().SetLocalPosition({0, 2.5f, 0});
        bar.AddComponent<ui::RectTransform>();
        GameObject& white = bar.CreateChild("White");
        white.AddComponent<ui::RectTransform>();
        GameObject& red = bar.CreateChild("Fill");
        red.AddComponent<ui::RectTransform>();
        made->canvas = &bar;
        made->hpWhiteFill = &white.AddComponent<ui::Image>();
        made->hpFill = &red.AddComponent<ui::Image>();
    });
    return *made;
}

// The tag also serves as the object's name. The box has a collider but no rigid body, so it stays
// where it is put.
GameObject& CombatScene::AddBox(const Vector3& at, const Vector3& size, const std::string& tag, int layer) {
    GameObject& go = world.CreateGameObject(tag);
    go.SetTag(tag);
    go.SetLayer(layer);
    go.transform().SetPosition(at);
    go.AddComponent<BoxCollider>().SetSize(size);
    return go;
}

}  // namespace combat_test
