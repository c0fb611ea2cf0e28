/*
 * Builds a demonstration scene entirely from code, with no asset files read here for its layout.
 * RegisterShowcase only hands the world a name and a builder; BuildShowcase does the work when it
 * is run, from fog and light through ground, walls, units and particles to the interface. The
 * small helpers each create one kind of object in the world, and some return a reference so that
 * the builder can finish its material or emission settings. Motion comes from components left on
 * the objects: Spin turns the coins, Shooter triggers the squad's recoil, and the units share one
 * animator controller.
 */
#include "content/Showcase.h"

#include <cmath>
#include <string>

#include "content/InterfaceParts.h"
#include "engine/anim/Animator.h"
#include "engine/core/Camera.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Lighting.h"
#include "engine/render/Models.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralRig.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace Harrowmere::Content {

using namespace engine;
namespace sc = Showcase;

namespace {

// Turns its object about the world up axis.
class Spin : public Component {
public:
    float degreesPerSecond = 90.0f;
    void Update() override {
        // The turn is multiplied on the left, so it is about the world's up axis however the
        // object is tilted. Scaling by the frame time keeps the speed independent of frame rate:
        // 90 degrees per second over a 0.02 s frame is 1.8 degrees.
        transform().SetRotation(EulerDegrees({0.0f, degreesPerSecond * Time::deltaTime(), 0.0f}) * transform().rotation());
    }
};

// Fires its animator's attack trigger now and then, so the rig's recoil shows.
class Shooter : public Component {
public:
    void Start() override {
        // Without an animator nothing is scheduled. The repeating callback keeps a handle rather
        // than the raw pointer and looks the animator up on each call, so a destroyed animator is
        // skipped.
        if (Animator* a = GetComponent<Animator>()) {
            const Handle<Animator> animator(a);
            InvokeRepeating([animator] { if (Animator* an = animator.Get()) an->SetTrigger("Attack_0"); }, 0.1f, 0.35f);
        }
    }
};

// Position and scale are local to the parent. The callers here pass no parent, so for them the
// values are world values.
GameObject& Primitive(World& world, const char* name, PrimitiveType type, const Vector3& pos, const Vector3& scale,
                      const Color& c, Transform* parent = nullptr) {
    GameObject& go = world.CreateGameObject(name, parent);
    go.transform().SetLocalPosition(pos);
    go.transform().SetLocalScale(scale);
    go.AddComponent<MeshRenderer>(type, MakeColorMaterial(c, name));
    return go;
}

// Expects t from 0 to 1 and does not clamp it: 0 gives (0.25, 0.8, 0.3) and 1 gives (0.75, 0.2,
// 0.8). Callers that derive t from hit points must cap it themselves.
Color WallColour(float t) {
    // Green (weak) to purple (strong), as a wall gradient would.
    return {0.25f + 0.5f * t, 0.8f - 0.6f * t, 0.3f + 0.5f * t, 1.0f};
}

void Wall(World& world, const Vector3& pos, int hp, const Color& c) {
    GameObject& wall = Primitive(world, "Wall", PrimitiveType::Box, pos, {1.9f, 2.0f, 0.5f}, c);
    MeshRenderer* mr = wall.GetComponent<MeshRenderer>();
    // A glow of 15 percent of the wall's own colour keeps its hue readable on the side turned from
    // the sun.
    mr->material().SetColor("_EmissionColor", {c.r * 0.15f, c.g * 0.15f, c.b * 0.15f, 1.0f});
    GameObject& label = world.CreateGameObject("HP", &wall.transform());
    // Local to the wall's scale: undo it so the text keeps its proportions.
    label.transform().SetLocalPosition({0.0f, 0.0f, -0.51f});
    // These factors belong to the size passed above: 1.9 × 1/1.9 and 2.0 × 0.5 both give 1. If the
    // wall's width or height changes, they must change with it, or the digits stretch.
    label.transform().SetLocalScale({1.0f / 1.9f, 0.5f, 1.0f});
    TextMesh& text = label.AddComponent<TextMesh>();
    text.characterSize = 0.9f;
    text.SetStringProperty("text", std::to_string(hp));
}

std::shared_ptr<const AnimatorController> UnitController() {
    // Built on the first call and then shared by every unit. Values such as the phase are set on
    // each unit's Animator, not here. The names must match the strings used elsewhere: Unit sets
    // "Offset" and Shooter fires "Attack_0".
    static const auto controller = std::make_shared<AnimatorController>(
        "ShowcaseUnit", std::vector<AnimatorParameter>{{"Speed", AnimatorParameterType::Float, 1.0f},
                                                       {"Offset", AnimatorParameterType::Float, 0.0f},
                                                       {"AnimationSpeed", AnimatorParameterType::Float, 1.0f},
                                                       {"Attack_0", AnimatorParameterType::Trigger, 0.0f},
                                                       {"Victory", AnimatorParameterType::Trigger, 0.0f}});
    return controller;
}

// Yaw is in degrees. The armed flag decides only the arm pose and the Shooter; whether a gun is
// modelled comes from the look, so a caller must keep the two in agreement.
void Unit(World& world, const Vector3& pos, float yaw, const HumanoidLook& look, float phase, bool armed) {
    GameObject& root = world.CreateGameObject("Unit");
    root.transform().SetPosition(pos);
    root.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    BuildHumanoid(root, look);
    Animator& animator = root.AddComponent<Animator>(UnitController());
    // A different phase for each unit keeps neighbours from moving in step; the squad uses steps
    // of 0.13 and the zombies 0.29.
    animator.SetFloat("Offset", phase);
    ProceduralRig& rig = root.AddComponent<ProceduralRig>();
    if (!armed) rig.armsForwardDegrees = -85.0f;  // zombies reach out
    if (armed) root.AddComponent<Shooter>();
    BlobShadow& shadow = root.AddComponent<BlobShadow>();
    shadow.radius = 0.55f;
}

// Sets just the place, colour and blend. The caller fills in rate, speed, lifetime and shape on
// the returned system. The colour goes to the renderer's material, so it tints all the particles
// alike.
ParticleSystem& Particles(World& world, const char* name, const Vector3& pos, const Color& c, bool additive) {
    GameObject& go = world.CreateGameObject(name);
    go.transform().SetPosition(pos);
    ParticleSystem& ps = go.AddComponent<ParticleSystem>();
    ParticleSystemRenderer& pr = go.AddComponent<ParticleSystemRenderer>();
    pr.material().SetColor("_Color", c);
    if (additive) pr.material().SetBlend(Material::Blend::Additive);
    return ps;
}

using Interface::Element;

// Each child is placed relative to its parent element, so moving the panel or the button takes its
// label or bar along.
void BuildInterface(World& world) {
    GameObject& canvasGo = world.CreateGameObject("Canvas");
    canvasGo.AddComponent<ui::RectTransform>();
    canvasGo.AddComponent<ui::Canvas>();
    Transform& root = canvasGo.transform();

    // Top panel with the level label and a progress bar.
    ui::RectTransform& panel = Element(world, root, "Panel", {0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 220.0f});
    panel.gameObject().AddComponent<ui::Image>().SetColor(sc::kPanel);

    ui::RectTransform& label = Element(world, panel.transform(), "Level", {0.5f, 1.0f}, {0.0f, -20.0f}, {860.0f, 90.0f});
    ui::Text& text = label.gameObject().AddComponent<ui::Text>();
    text.SetFontSize(64);
    text.SetAlignment(ui::TextAnchor::MiddleCenter);
    // The colour tag covers the number alone; the word before it keeps the label's own colour.
    text.SetStringProperty("text", "LEVEL <color=#FFD23F>7</color>");
    ui::Shadow& shadow = label.gameObject().AddComponent<ui::Shadow>();
    shadow.SetEffectDistance({4.0f, -4.0f});

    ui::RectTransform& barBack = Element(world, panel.transform(), "BarBack", {0.5f, 0.0f}, {0.0f, 30.0f}, {800.0f, 60.0f});
    barBack.gameObject().AddComponent<ui::Image>().SetColor({0.02f, 0.02f, 0.05f, 1.0f});
    ui::RectTransform& bar = Element(world, barBack.transform(), "Bar", {0.0f, 0.0f}, {0.0f, 0.0f}, {800.0f, 60.0f});
    ui::Image& fill = bar.gameObject().AddComponent<ui::Image>();
    fill.SetColor(sc::kBarFill);
    fill.SetType(ui::Image::Type::Filled);
    fill.SetFillMethod(ui::Image::FillMethod::Horizontal);
    // The bar's rect stays at the full 800 units and the fill amount decides how much is drawn:
    // 0.6 shows 480 units. Resizing the rect as well would shorten the bar twice.
    fill.SetFillAmount(sc::kBarFillAmount);

    // A masked badge: the stripe inside is wider than the badge, the mask
    // clips it to the badge's rect. Beside it a raw image of a checker texture.
    ui::RectTransform& badge = Element(world, root, "Badge", {0.0f, 0.0f}, {60.0f, 420.0f}, {200.0f, 200.0f});
    badge.gameObject().AddComponent<ui::Image>().SetColor(sc::kBadge);
    badge.gameObject().AddComponent<ui::Mask>();
    // At 500 wide in a 200 wide badge, the centred stripe sticks out 150 units on either side, so
    // a mask that fails to clip shows at once.
    ui::RectTransform& stripe = Element(world, badge.transform(), "BadgeStripe", {0.5f, 0.5f}, {0.0f, 0.0f}, {500.0f, 80.0f});
    stripe.gameObject().AddComponent<ui::Image>().SetColor(sc::kStripe);

    // The texture is looked up by name first, so building the scene again reuses the registered
    // one. It has to be registered before the raw image below asks for it by that name.
    if (!Resources::Load<Texture2D>(sc::kCheckerTexture))
        Resources::Register<Texture2D>(sc::kCheckerTexture, Texture2D::Checker(64, 2, sc::kCheckerA, sc::kCheckerB));
    ui::RectTransform& raw = Element(world, root, "Checker", {1.0f, 0.0f}, {-60.0f, 420.0f}, {200.0f, 200.0f});
    raw.gameObject().AddComponent<ui::RawImage>().SetTexture(sc::kCheckerTexture);

    // The play button.
    ui::RectTransform& button = Element(world, root, "PlayButton", {0.5f, 0.0f}, {0.0f, 160.0f}, {520.0f, 170.0f});
    button.gameObject().AddComponent<ui::Image>().SetColor(sc::kButton);
    button.gameObject().AddComponent<ui::Button>();
    // The caption is 20 units smaller than the button each way, which leaves a margin of 10 on
    // every side.
    ui::RectTransform& caption = Element(world, button.transform(), "Caption", {0.5f, 0.5f}, {0.0f, 0.0f}, {500.0f, 150.0f});
    ui::Text& play = caption.gameObject().AddComponent<ui::Text>();
    play.SetFontSize(80);
    play.SetAlignment(ui::TextAnchor::MiddleCenter);
    play.SetStringProperty("text", "PLAY");
}

}  // namespace

void BuildShowcase(World& world) {
    // Fog and ambient light are set through static calls, not on an object of this world. The fog
    // colour equals the camera's background, so distant objects fade into the sky without a
    // visible edge.
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(sc::kSky);
    RenderSettings::SetFogDistances(18.0f, 60.0f);
    RenderSettings::SetAmbientLight({0.5f, 0.52f, 0.58f, 1.0f});

    GameObject& camGo = world.CreateGameObject("Main Camera");
    camGo.SetTag("MainCamera");
    camGo.transform().SetPosition({0.0f, 9.0f, -8.0f});
    // From a height of 9, a 32 degree downward pitch meets the ground about 14.4 units ahead, near
    // z = 6.4, which puts the squad around the middle of the view.
    camGo.transform().SetEulerAngles({32.0f, 0.0f, 0.0f});
    Camera& cam = camGo.AddComponent<Camera>();
    cam.SetFieldOfView(60.0f);
    cam.SetBackgroundColor(sc::kSky);

    GameObject& sun = world.CreateGameObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<Light>().intensity = 0.8f;

    // Ground: the track, its kerbs and grass on both sides.
    Primitive(world, "Track", PrimitiveType::Plane, {0.0f, 0.0f, 40.0f}, {0.8f, 1.0f, 10.0f}, {0.62f, 0.6f, 0.58f, 1.0f});
    // The grass also runs under the track, so it lies 0.02 lower; at equal height the two planes
    // would flicker.
    Primitive(world, "Grass", PrimitiveType::Plane, {0.0f, -0.02f, 40.0f}, {6.0f, 1.0f, 10.0f}, {0.35f, 0.62f, 0.3f, 1.0f});
    for (int i = 0; i < 40; ++i) {
        // The step equals the kerb's length of 2.5, so the pieces join without gaps, from z =
        // -5.25 to 94.75. Even pieces are red and odd ones white.
        const float z = -4.0f + i * 2.5f;
        const Color kerb = (i % 2) ? Color(0.95f, 0.95f, 0.95f, 1.0f) : Color(0.85f, 0.2f, 0.2f, 1.0f);
        Primitive(world, "Kerb", PrimitiveType::Box, {-4.2f, 0.1f, z}, {0.4f, 0.2f, 2.5f}, kerb);
        Primitive(world, "Kerb", PrimitiveType::Box, {4.2f, 0.1f, z}, {0.4f, 0.2f, 2.5f}, kerb);
    }

    // Barrier rows; the first row's centre wall is the red reference wall.
    Wall(world, sc::kRedWallCentre, 50, sc::kRedWall);
    // The side walls are 1.9 wide like the centre one, so a gap of 1 unit stays open on either
    // side of it.
    Wall(world, {-2.9f, 1.0f, 14.0f}, 8, WallColour(0.1f));
    Wall(world, {2.9f, 1.0f, 14.0f}, 12, WallColour(0.25f));
    // Rows start at 1 because the row at z = 14 is placed by hand above; these stand at z = 23,
    // 32, 41, 50 and 59.
    for (int row = 1; row < 6; ++row) {
        const float z = 14.0f + row * 9.0f;
        for (int slot = 0; slot < 4; ++slot) {
            // Leaves at least one opening in each row and shifts it: row 1 lacks slot 2, row 2
            // lacks slot 1, and row 3 lacks slots 0 and 3.
            if ((row + slot) % 3 == 0) continue;
            // Ranges from 13 at row 1, slot 0 to 50 at row 5, slot 3, which reaches the purple end
            // of the gradient. The slots are one wall width apart, so neighbours touch.
            const int hp = 6 + row * 7 + slot * 3;
            Wall(world, {-2.85f + slot * 1.9f, 1.0f, z}, hp, WallColour(std::min(hp / 50.0f, 1.0f)));
        }
    }

    // The squad in a 3 x 3 block, and zombies further on.
    HumanoidLook soldier;
    for (int i = 0; i < 9; ++i)
        Unit(world, {-1.2f + (i % 3) * 1.2f, 0.0f, 4.0f + (i / 3) * 1.3f}, 0.0f, soldier, i * 0.13f, true);
    HumanoidLook zombie;
    zombie.body = {0.3f, 0.55f, 0.25f, 1.0f};
    zombie.skin = {0.55f, 0.75f, 0.45f, 1.0f};
    zombie.legs = {0.3f, 0.25f, 0.2f, 1.0f};
    zombie.gun = false;
    // Three ranks of six facing the squad, with odd ones set back 0.8. For i = 9, column 3 and
    // rank 1 give x = 0.6 and z = 29.8. Each rank stands short of a wall row, so nobody is inside
    // a wall.
    for (int i = 0; i < 18; ++i)
        Unit(world, {-3.0f + (i % 6) * 1.2f, 0.0f, 20.0f + (i / 6) * 9.0f + (i % 2) * 0.8f}, 180.0f, zombie, i * 0.29f, false);

    // Trees along both sides.
    for (int i = 0; i < 16; ++i) {
        for (const float side : {-1.0f, 1.0f}) {
            const float x = side * (6.5f + (i % 3) * 1.5f);
            // The right side is shifted by half the spacing of 6, so trees alternate across the
            // track: for i = 4 they stand at z = 24 and z = 27.
            const float z = i * 6.0f + (side > 0 ? 3.0f : 0.0f);
            Primitive(world, "Trunk", PrimitiveType::Cylinder, {x, 1.0f, z}, {0.4f, 1.0f, 0.4f}, {0.45f, 0.3f, 0.18f, 1.0f});
            Primitive(world, "Crown", PrimitiveType::Sphere, {x, 2.8f, z}, Vector3(2.2f), {0.2f, 0.5f + (i % 4) * 0.06f, 0.22f, 1.0f});
        }
    }

    // Coins spinning over the track, and a translucent gate in the distance.
    for (int i = 0; i < 12; ++i) {
        GameObject& coin = Primitive(world, "Coin", PrimitiveType::Cylinder, {-2.0f + (i % 5) * 1.0f, 0.8f, 9.0f + i * 3.0f},
                                     {0.6f, 0.05f, 0.6f}, {1.0f, 0.82f, 0.2f, 1.0f});
        // Tips the flat cylinder onto its edge, so a spin about the vertical shows its face and
        // rim in turn.
        coin.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        coin.GetComponent<MeshRenderer>()->material().SetColor("_EmissionColor", {0.3f, 0.22f, 0.0f, 1.0f});
        GameObject& pivot = world.CreateGameObject("CoinSpin");
        // The pivot sits at the coin's centre, so the coin turns in place instead of circling.
        // Speeds run from 120 to 230 degrees per second, which keeps the coins out of step.
        pivot.transform().SetPosition(coin.transform().position());
        coin.transform().SetParent(&pivot.transform());
        pivot.AddComponent<Spin>().degreesPerSecond = 120.0f + i * 10.0f;
    }
    GameObject& gate = Primitive(world, "Gate", PrimitiveType::Box, {0.0f, 2.0f, 70.0f}, {8.0f, 4.0f, 0.3f}, {0.3f, 0.5f, 1.0f, 0.45f});
    // The colour's alpha of 0.45 takes effect through this blend mode.
    gate.GetComponent<MeshRenderer>()->material().SetBlend(Material::Blend::Alpha);

    // Particles: muzzle sparks in front of the squad, sparkles over a coin, debris at a wall.
    ParticleSystem& muzzle = Particles(world, "MuzzleFlash", {0.0f, 1.1f, 6.5f}, {1.0f, 0.85f, 0.4f, 1.0f}, true);
    muzzle.looping = true;
    // At 60 a second and lives of at most 0.4 s, no more than about 24 sparks exist at once.
    muzzle.rateOverTime = 60.0f;
    muzzle.startSpeed = {6.0f, 9.0f};
    muzzle.startLifetime = {0.2f, 0.4f};
    muzzle.startSize = {0.15f, 0.3f};
    muzzle.shapeAngle = 8.0f;
    // Unlike the start ranges above, which are a minimum and a maximum, this pair is the value at
    // birth and at death.
    muzzle.alphaOverLifetime = {1.0f, 0.0f};
    ParticleSystem& sparkle = Particles(world, "MergeSparkle", {-2.6f, 2.5f, 9.0f}, {0.7f, 0.9f, 1.0f, 1.0f}, true);
    sparkle.looping = true;
    sparkle.shape = ParticleSystem::Shape::Sphere;
    sparkle.shapeRadius = 0.8f;
    sparkle.rateOverTime = 30.0f;
    sparkle.startSpeed = {0.3f, 1.0f};
    sparkle.startSize = {0.1f, 0.25f};
    sparkle.sizeOverLifetime = {1.0f, 0.2f};
    ParticleSystem& debris = Particles(world, "WallDebris", {2.9f, 1.5f, 13.5f}, {0.4f, 0.3f, 0.6f, 1.0f}, false);
    debris.looping = true;
    debris.duration = 1.0f;
    // Each one-second loop throws 25 pieces at its start. The longest life is also one second, so
    // one burst is gone when the next begins.
    debris.bursts = {{0.0f, 25}};
    debris.shape = ParticleSystem::Shape::Hemisphere;
    debris.startSpeed = {2.0f, 5.0f};
    debris.gravityModifier = 1.0f;
    debris.startLifetime = {0.6f, 1.0f};
    // Turns the hemisphere to open upward, so the pieces rise first and gravity then brings them
    // down.
    debris.transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});

    BuildInterface(world);
}

void RegisterShowcase(World& world) {
    // A negative index means that the name is still free. The builder is only stored here, not
    // run.
    if (world.SceneIndexByName(kShowcaseScene) >= 0) return;
    world.RegisterScene(kShowcaseScene, BuildShowcase);
}

}  // namespace Harrowmere::Content
