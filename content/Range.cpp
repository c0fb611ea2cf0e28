/*
 * Builds a small playable firing range and drives one run in it. BuildRange lays out light,
 * camera, ground and joystick first, then adds the RangeController, whose Start loads the level,
 * puts squad, zombies and boss at places measured from the track's end, and starts the game. From
 * then on Tick computes the squad centre that the camera follows and that decides when the fight
 * begins. The options in gOptions outlive a scene and are read when the arena is filled, while the
 * projectile events feed the counters that ReportJson prints.
 */
#include "content/Range.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/Daylight.h"
#include "content/JoyLook.h"
#include "content/Layers.h"
#include "content/Soldiers.h"
#include "content/Zombies.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Models.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Actor.h"
#include "game/combat/Projectile.h"
#include "game/combat/Soldier.h"
#include "game/combat/Zombie.h"
#include "game/ui/GameUI.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/input/Joy.h"
#include "kit/progress/GameController.h"
#include "kit/util/Utils.h"

namespace Harrowmere::Content {

using namespace engine;
using Oskvane::GameKit::GameController;
using Oskvane::GameKit::GameStates;
using Oskvane::GameKit::Joy;

namespace {

constexpr Color kSky{0.55f, 0.75f, 0.95f, 1.0f};
// Pale concrete, lighter than the track: every unit colour (khaki recruits,
// blue-grey walkers, green skin, brown brutes) stands off it, and the blob
// shadows show.
constexpr Color kArenaFloor{0.80f, 0.78f, 0.72f, 1.0f};
// Both names serve as the key under which the texture is registered and as the sprite name given
// to the images, so the two uses must stay equal.
constexpr const char* kRingTexture = "Range/JoyRing";
constexpr const char* kKnobTexture = "Range/JoyKnob";

// Shared by the whole process and read in PlaceArena, so a change after the level has loaded shows
// at the next load.
Range::Options gOptions;

// --- the camera ----------------------------------------------------------------

// Behind and above the squad centre, looking down the track; it glides after
// the centre so the squad's steering reads as motion against the ground.
class RangeCamera : public Component {
public:
    // With a pitch of 42 degrees from 11 units up, the view's middle meets the ground 11 / tan 42
    // = 12.2 units ahead of the camera, which is about 2.7 units in front of the squad centre.
    static constexpr Vector3 kOffset{0.0f, 11.0f, -9.5f};
    static constexpr float kPitch = 42.0f;
    static constexpr float kFollow = 4.0f;  // per second

    // Jumps without gliding, and is the one place that sets the angles; LateUpdate moves the
    // position alone.
    void Snap(const Vector3& centre) {
        transform().SetPosition(centre + kOffset);
        transform().SetEulerAngles({kPitch, 0.0f, 0.0f});
    }
    void LateUpdate() override {
        // Tick sets the centre to the origin when the squad is empty, so without this return the
        // camera would glide away to the start of the track.
        if (Soldier::TakenSoldiers().empty()) return;
        const Vector3 goal = LevelController::SoldierAveragePos() + kOffset;
        // The share of the remaining way covered this frame: about 0.067 at 60 frames per second.
        // The clamp makes a frame of 0.25 s or more land on the goal instead of overshooting it.
        const float t = std::clamp(Time::deltaTime() * kFollow, 0.0f, 1.0f);
        transform().SetPosition(glm::mix(transform().position(), goal, t));
    }
};

std::shared_ptr<Texture2D> RoundTexture(const char* name, float inner) {
    // An anti-aliased disc (inner 0) or ring, white, 128 px.
    constexpr int kSize = 128;
    auto tex = std::make_shared<Texture2D>(kSize, kSize, name);
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Distance of the pixel's centre from the middle, as a fraction of the radius: 0 in
            // the middle, 1 on the rim, about 1.4 in the corners.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // Multiplying by r turns the fraction back into pixels, so alpha falls from 1 to 0
            // over the last pixel inside the rim.
            const float outer = std::clamp((1.0f - d) * r, 0.0f, 1.0f);
            // For inner 0.8 the hole ends 51.2 pixels from the middle, leaving a band 12.8 pixels
            // wide. A disc needs the separate case: with inner 0 the formula would give the four
            // middle pixels an alpha of 0.71, a faint dent.
            const float hole = inner > 0.0f ? std::clamp((d - inner) * r, 0.0f, 1.0f) : 1.0f;
            tex->SetPixel(x, y, {1.0f, 1.0f, 1.0f, outer * hole});
        }
    }
    return tex;
}

// A name that already loads is left alone, so building the scene again does not draw the textures
// a second time.
void RegisterTextures() {
    if (!Resources::Load<Texture2D>(kRingTexture)) Resources::Register<Texture2D>(kRingTexture, RoundTexture(kRingTexture, 0.8f));
    if (!Resources::Load<Texture2D>(kKnobTexture)) Resources::Register<Texture2D>(kKnobTexture, RoundTexture(kKnobTexture, 0.0f));
}

// --- building the scene -------------------------------------------------------

void Environment(World& world) {
    Camera& cam = BuildDaylight(world, {kSky, 30.0f, 90.0f});
    // A provisional place; PlaceSquad snaps the camera again once the level's length is known.
    cam.gameObject().AddComponent<RangeCamera>().Snap(Vector3(0.0f));
}

GameObject& Plane(World& world, Transform& parent, const char* name, const Vector3& pos, const Vector3& scale, const Color& c) {
    GameObject& go = world.CreateGameObject(name, &parent);
    go.SetLayer(Layers::Ground);
    go.transform().SetLocalPosition(pos);
    go.transform().SetLocalScale(scale);
    go.AddComponent<MeshRenderer>(PrimitiveType::Plane, MakeColorMaterial(c, name));
    return go;
}

// The ground around the end of the track, which the root's position puts at
// the level's length: the last stretch of track with its kerbs, the arena
// floor beyond it, grass all round, and the walkable rectangle of both.
GameObject& Ground(World& world) {
    // All children are placed relative to this root, with z 0 at the end of the track: negative z
    // is track, positive z is arena. LoadLevel can therefore shift the lot by moving the root
    // alone.
    GameObject& root = world.CreateGameObject("Ground");
    Transform& t = root.transform();
    // Lies 0.02 lower than track and arena, since surfaces at the same height would flicker
    // through each other.
    Plane(world, t, "Grass", {0.0f, -0.02f, 5.0f}, {8.0f, 1.0f, 8.0f}, {0.35f, 0.62f, 0.3f, 1.0f});
    Plane(world, t, "Track", {0.0f, 0.0f, -10.0f}, {0.8f, 1.0f, 2.0f}, {0.62f, 0.6f, 0.58f, 1.0f});
    Plane(world, t, "Arena", {0.0f, 0.0f, 15.0f}, {1.2f, 1.0f, 3.0f}, kArenaFloor);
    for (int i = 0; i < 8; ++i) {
        const Color kerb = (i % 2) ? Color(0.95f, 0.95f, 0.95f, 1.0f) : Color(0.85f, 0.2f, 0.2f, 1.0f);
        for (const float side : {-4.2f, 4.2f}) {
            GameObject& k = world.CreateGameObject("Kerb", &t);
            k.SetLayer(Layers::Ground);
            // Eight blocks of 2.5 units, centred from -18.75 to -1.25, cover z -20 to 0, so the
            // kerbs stop exactly where the arena starts.
            k.transform().SetLocalPosition({side, 0.1f, -18.75f + i * 2.5f});
            k.transform().SetLocalScale({0.4f, 0.2f, 2.5f});
            k.AddComponent<MeshRenderer>(PrimitiveType::Box, MakeColorMaterial(kerb, "Kerb"));
        }
    }
    // The rectangle must hold every place where units are put: the squad around z -3, the boss at
    // 7 and the zombies from 10 to 21, with x within 6 of the middle.
    GameObject& walkable = world.CreateGameObject("Walkable", &t);
    walkable.transform().SetLocalPosition({0.0f, 0.0f, 7.5f});
    walkable.AddComponent<NavMeshSource>().size = {12.0f, 55.0f};  // z from -20 to 35
    return root;
}

// Equal anchors give an element of fixed size around that point; anchors from 0 to 1 with size 0
// stretch it over its parent.
ui::RectTransform& Element(World& world, Transform& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                           Vector2 size) {
    GameObject& go = world.CreateGameObject(name, &parent);
    auto& rt = go.AddComponent<ui::RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition({0.0f, 0.0f});
    return rt;
}

// The run screen's part that the squad reads: the joystick over the whole
// screen (a drag anywhere steers and fires), in the screens' hub.
void Interface(World& world) {
    RegisterTextures();
    GameObject& canvasGo = world.CreateGameObject("Canvas");
    canvasGo.AddComponent<ui::RectTransform>();
    canvasGo.AddComponent<ui::Canvas>();
    Transform& root = canvasGo.transform();

    ui::RectTransform& area = Element(world, root, "JoyArea", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f});
    // Fully transparent, yet it gives the joystick an area as large as the screen. Ring and knob
    // are taken out of raycasting below so that a press on them still reaches this area.
    area.gameObject().AddComponent<ui::Image>().SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    ui::RectTransform& ring = Element(world, area.transform(), "Ring", {0.5f, 0.2f}, {0.5f, 0.2f}, {260.0f, 260.0f});
    ui::Image& ringImage = ring.gameObject().AddComponent<ui::Image>();
    ringImage.SetSprite(kRingTexture);
    ringImage.SetColor({1.0f, 1.0f, 1.0f, 0.45f});
    ringImage.SetRaycastTarget(false);
    ui::RectTransform& knob = Element(world, area.transform(), "Knob", {0.5f, 0.2f}, {0.5f, 0.2f}, {120.0f, 120.0f});
    ui::Image& knobImage = knob.gameObject().AddComponent<ui::Image>();
    knobImage.SetSprite(kKnobTexture);
    knobImage.SetColor({1.0f, 1.0f, 1.0f, 0.85f});
    knobImage.SetRaycastTarget(false);

    Joy& joy = area.gameObject().AddComponent<Joy>();
    joy.constrained = false;
    joy.maxDist = 70.0f;
    joy.movable = &knob.gameObject();
    joy.background = &ring.gameObject();
    JoyLook& look = area.gameObject().AddComponent<JoyLook>();
    look.joy = &joy;
    look.ring = &ringImage;
    look.knob = &knobImage;

    Oskvane::GameKit::SoundContainer& sounds = canvasGo.AddComponent<Oskvane::GameKit::SoundContainer>();
    GameUI& ui = canvasGo.AddComponent<GameUI>();
    ui.joy = &joy;
    ui.soundContainer = &sounds;
}

// Returns null after a warning when the template is missing; callers then skip that unit and carry
// on. The pointer does not own the template, so it is for immediate use and not for keeping.
const Template* LoadTemplate(const std::string& path) {
    const std::shared_ptr<Template> tpl = Resources::Load<Template>(path);
    if (!tpl) Log::Warning("Range: no template '" + path + "'");
    return tpl.get();
}

}  // namespace

// --- options --------------------------------------------------------------------

void Range::SetOptions(const Options& options) {
    gOptions = options;
    // Limits the count to 0 to 500: -5 becomes 0 and 900 becomes 500.
    gOptions.zombies = std::clamp(options.zombies, 0, kMaxZombies);
}

const Range::Options& Range::CurrentOptions() { return gOptions; }

// --- the driver -------------------------------------------------------------------

void RangeController::OnEnable() {
    LevelController::OnEnable();
    // The events are static and keep a pointer to this object, so each Add here needs its matching
    // Remove in OnDisable; otherwise they would go on calling a controller that is disabled or
    // gone.
    Projectile::onFired.Add<&RangeController::OnShot>(this);
    Projectile::onHit.Add<&RangeController::OnHit>(this);
}

void RangeController::OnDisable() {
    Projectile::onFired.Remove<&RangeController::OnShot>(this);
    Projectile::onHit.Remove<&RangeController::OnHit>(this);
    LevelController::OnDisable();
}

void RangeController::Start() {
    LevelController::Start();  // loads the level
    // Comes after loading so that the units already stand in place when the state becomes Game;
    // until then Tick returns at once.
    GameController::StartGame();
}

// The order matters. The base call comes before the length is read and before anything is drawn at
// random; the ground moves before the navigation mesh is built, so that the mesh lies where the
// ground does; the units come last, onto the finished mesh.
void RangeController::LoadLevel() {
    // As a level load does: the previous level's units go first.
    Actor::Clear();
    LevelController::LoadLevel();
    const float trackEnd = LevelData().LevelLength();
    if (ground) ground->transform().SetPosition({0.0f, 0.0f, trackEnd});
    world().GetSystem<Navigation>().Build();
    PlaceSquad(trackEnd);
    PlaceArena(trackEnd);
}

void RangeController::PlaceSquad(float trackEnd) {
    // For a track of 100 units the start is z 97, and the grade 9 soldier, offset by 0.65, stands
    // at 97.65.
    const Vector3 start(0.0f, 0.0f, trackEnd - Range::kStartBeforeEnd);
    for (const Range::Member& m : Range::kSquad) {
        const Template* tpl = LoadTemplate(SoldierTemplate(m.grade));
        if (!tpl) continue;
        GameObject* go = world().Instantiate(*tpl, start + m.offset, IdentityRotation());
        if (Soldier* s = go ? go->GetComponent<Soldier>() : nullptr) s->SetTaken(true);
    }
    // Without this jump the camera would come gliding in from the world's origin, where
    // Environment put it.
    if (Camera* cam = Camera::main())
        if (RangeCamera* rig = cam->GetComponent<RangeCamera>()) rig->Snap(start);
}

void RangeController::PlaceArena(float trackEnd) {
    // The arena spawner's draws: template, dx, dz for each zombie.
    const std::vector<std::string> kinds(std::begin(Range::kArenaZombies), std::end(Range::kArenaZombies));
    const Vector3 anchor(0.0f, 0.0f, trackEnd + Range::kArenaAfterEnd);
    // Kind, dx and dz are drawn in this order before the template is looked up, so a missing
    // template does not shift the draws of the zombies after it. With a track of 100, dx -3 and dz
    // 11 give the place (-3, 0, 121).
    for (int i = 0; i < gOptions.zombies; ++i) {
        const std::string kind = Oskvane::GameKit::Utils::RandomElement(kinds);
        const int dx = Random::Range(-3, 3);
        const int dz = Random::Range(0, 12);
        if (const Template* tpl = LoadTemplate(ZombieTemplate(kind)))
            world().Instantiate(*tpl, anchor + Vector3(static_cast<float>(dx), 0.0f, static_cast<float>(dz)), IdentityRotation());
    }
    // The boss comes after the loop and takes no draw here, so switching it on leaves the zombies'
    // draws as they were.
    if (!gOptions.boss) return;
    const Template* tpl = LoadTemplate(ZombieTemplate(Range::kBoss));
    GameObject* go = tpl ? world().Instantiate(*tpl, Vector3(0.0f, 0.0f, trackEnd + Range::kBossAfterEnd), IdentityRotation()) : nullptr;
    // A sturdier boss than any level's, so that its bar can be watched
    // draining under a grade-9 squad; below level index 4, where no level
    // has a boss, its coins make up the negative level bonus.
    if (Zombie* boss = go ? go->GetComponent<Zombie>() : nullptr) {
        boss->maxHP = Range::kBossHP;
        if (GameController::LevelIndex() < 4) boss->coins += 50;
    }
}

void RangeController::Tick(GameStates gameState) {
    if (gameState != GameStates::Game) return;
    // The previous frame's centre decides, as the run's progress does.
    const float progress = (SoldierAveragePos().z - 2.5f) / LevelData().LevelLength();
    // The first test makes the change happen once; a squad that steps back over the line stays in
    // the fight stage.
    if (!FightStage() && progress >= 1.0f) SetFightStage(true);
    const std::vector<Soldier*> squad = Soldier::TakenSoldiers();
    Vector3 sum(0.0f);
    for (const Soldier* s : squad) sum += s->transform().position();
    // The empty case avoids a division by zero and leaves the centre at the origin.
    SetSoldierAveragePos(squad.empty() ? Vector3(0.0f) : sum / static_cast<float>(squad.size()));
}

// --- the report ------------------------------------------------------------------

std::optional<std::string> Range::ReportJson(const World& world) {
    const std::vector<RangeController*> ranges = world.FindObjectsOfType<RangeController>(true);
    // A world without a range gives no report, as distinct from a report full of zeros. With
    // several ranges the first one found supplies shots and hits; kills, coins and unit counts
    // come from static state.
    if (ranges.empty()) return std::nullopt;
    const RangeController& range = *ranges.front();
    // Large enough for the longest line: 66 fixed characters plus at most 122 for the seven
    // numbers. A new field must keep within this size, or snprintf cuts the text and the JSON is
    // broken.
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "{\"shots\":%lld,\"hits\":%lld,\"kills\":%d,\"coins\":%d,\"squad\":%zu,\"zombies\":%zu,\"frames\":%lld}",
                  range.Shots(), range.Hits(), LevelController::KilledZombies(), LevelController::ZombiesScore(),
                  Soldier::TakenSoldiers().size(), Zombie::Zombies().size(), world.time().frameCount);
    return std::string(buf);
}

// --- registration ---------------------------------------------------------------

void BuildRange(World& world) {
    Environment(world);
    GameObject& ground = Ground(world);
    Interface(world);
    world.CreateGameObject("LevelController").AddComponent<RangeController>().ground = &ground;
}

void RegisterRange(World& world) {
    // An index of 0 or more means the name is taken, so repeated calls register the scene once.
    if (world.SceneIndexByName(kRangeScene) >= 0) return;
    world.RegisterScene(kRangeScene, BuildRange);
}

}  // namespace Harrowmere::Content
