/*
 * Builds soldier and zombie bodies by adding parts to, or reshaping, the engine's humanoid. Each
 * of the two public builders first calls BuildHumanoid, then works on the parts it returns, and
 * last places marker objects on the root and gathers the mesh renderers for the caller. Order
 * matters: the renderer list is taken once, so kit must exist by then, and boss kit is placed from
 * the head's position after the hunch has moved it.
 */
#include "content/UnitModels.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Transform.h"

namespace Harrowmere::Content {

using namespace engine;

namespace {

constexpr float kDegToRad = 0.017453292f;
// The hip the hunch pivots about, at the humanoid's leg pivots.
constexpr float kHipY = 0.8f;

GameObject& Marker(GameObject& parent, const char* name, const Vector3& pos) {
    GameObject& go = parent.CreateChild(name);
    go.transform().SetLocalPosition(pos);
    return go;
}

Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Writes into the material the renderer already holds, so another renderer using the same material
// would change too. Parts without a mesh renderer are passed over.
void Recolour(GameObject& part, const Color& c) {
    if (auto* mr = part.GetComponent<MeshRenderer>()) mr->sharedMaterial()->SetColor(c);
}

// Every mesh renderer under `root` except those under an object named `skip`.
void CollectRenderers(GameObject& go, std::string_view skip, std::vector<MeshRenderer*>& out) {
    // Returning before the loop leaves out the whole subtree, not just the named object.
    if (go.name() == skip) return;
    if (auto* mr = go.GetComponent<MeshRenderer>()) out.push_back(mr);
    for (Transform* child : go.transform().children()) CollectRenderers(child->gameObject(), skip, out);
}

// The rifle or the heavy gun, in the right hand; returns the barrel's tip
// in the model's space.
Vector3 BuildGun(GameObject& model, int grade, const Color& body) {
    const bool heavy = grade >= kHeavyGunGrade;
    const Vector3 at{0.17f, 1.08f, 0.30f};
    GameObject& gun = Marker(model, "Gun", at);
    if (!heavy) {
        Part(gun, "Receiver", PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.09f, 0.12f, 0.50f}, Palette::kRifle);
        Part(gun, "Barrel", PrimitiveType::Box, {0.0f, 0.02f, 0.35f}, {0.035f, 0.035f, 0.22f}, Palette::kRifle);
        Part(gun, "Magazine", PrimitiveType::Box, {0.0f, -0.10f, 0.06f}, {0.06f, 0.14f, 0.08f}, Palette::kRifle);
        // Barrel centre 0.35 plus half its 0.22 length gives 0.46 ahead of the gun's origin;
        // change the barrel and this offset must follow.
        return at + Vector3(0.0f, 0.02f, 0.46f);
    }
    // Thicker, longer, a drum under it and a stripe of the grade's colour.
    Part(gun, "Receiver", PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.14f, 0.17f, 0.62f}, Palette::kHeavyGun);
    Part(gun, "Barrel", PrimitiveType::Box, {0.0f, 0.02f, 0.46f}, {0.07f, 0.07f, 0.32f}, Palette::kHeavyGun);
    GameObject& drum = Part(gun, "Drum", PrimitiveType::Cylinder, {0.0f, -0.14f, 0.08f}, {0.22f, 0.05f, 0.22f},
                              Palette::kRifle);
    // Lays the drum on its side, so its thin axis runs across the gun.
    drum.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    // A hair wider than the receiver (0.145 against 0.14), so the colour shows on both flanks
    // instead of being buried inside.
    Part(gun, "Stripe", PrimitiveType::Box, {0.0f, 0.05f, 0.05f}, {0.145f, 0.03f, 0.30f}, body);
    // As for the rifle: 0.46 plus half of 0.32 is 0.62.
    return at + Vector3(0.0f, 0.02f, 0.62f);
}

void BuildHelmet(GameObject& model, const Color& body) {
    const Color shell = Scaled(body, 0.62f);
    Part(model, "Helmet", PrimitiveType::Sphere, {0.0f, 1.70f, -0.01f}, {0.40f, 0.24f, 0.42f}, shell);
    Part(model, "Brim", PrimitiveType::Cylinder, {0.0f, 1.63f, 0.01f}, {0.44f, 0.015f, 0.46f}, shell);
}

void BuildPads(GameObject& model) {
    for (const float side : {-1.0f, 1.0f})
        Part(model, "Pad", PrimitiveType::Sphere, {side * 0.31f, 1.43f, 0.0f}, {0.26f, 0.13f, 0.28f}, Palette::kPads);
}

void BuildCape(GameObject& model) {
    GameObject& cape = Part(model, "Cape", PrimitiveType::Box, {0.0f, 1.02f, -0.2f}, {0.36f, 0.72f, 0.035f},
                              Palette::kCape);
    // The tilt swings the lower edge backwards, away from the legs.
    cape.transform().SetLocalEulerAngles({8.0f, 0.0f, 0.0f});
}

// The veteran's glow: the body colour lit from within.
void Glow(const std::vector<MeshRenderer*>& renderers, const Color& body) {
    // Parts are picked by object name, so renaming the humanoid's body or arm pieces would
    // silently lose the glow.
    for (MeshRenderer* mr : renderers)
        if (mr->gameObject().name() == "Body" || mr->gameObject().name() == "Arm")
            mr->sharedMaterial()->SetColor("_EmissionColor", Scaled(body, 0.35f));
}

// Pitches the upper body forward about the hips: body, head and the
// shoulder pivots move, the legs stay. The rig turns the arms, never moves
// their pivots, so the hunch survives animation.
void Hunch(HumanoidParts& p, float degrees) {
    // Each pivot turns about the hip line: one standing 1.0 above it, at 18 degrees, ends 0.95
    // above and 0.31 further forward. A pivot at hip height stays put.
    const float a = degrees * kDegToRad;
    const auto lean = [a](Transform& t) {
        const Vector3 lp = t.localPosition();
        const float up = lp.y - kHipY;
        t.SetLocalPosition({lp.x, kHipY + up * std::cos(a), lp.z + up * std::sin(a)});
    };
    for (GameObject* part : {p.body, p.head, p.armL, p.armR}) lean(part->transform());
    // Only the body is rotated; head and arms are just shifted.
    p.body->transform().SetLocalEulerAngles({degrees, 0.0f, 0.0f});
    // The head juts a little further than the spine.
    p.head->transform().SetLocalPosition(p.head->transform().localPosition() + Vector3(0.0f, -0.02f, 0.06f));
}

void Widen(HumanoidParts& p, float width) {
    const Vector3 s = p.body->transform().localScale();
    p.body->transform().SetLocalScale({s.x * width, s.y, s.z * (0.5f + 0.5f * width)});
    for (GameObject* limb : {p.armL, p.armR, p.legL, p.legR}) {
        const Vector3 lp = limb->transform().localPosition();
        limb->transform().SetLocalPosition({lp.x * width, lp.y, lp.z});
    }
}

void BuildBossKit(GameObject& model, const HumanoidParts& p) {
    const Vector3 head = p.head->transform().localPosition();
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& horn = Part(model, "Horn", PrimitiveType::Box, head + Vector3(side * 0.11f, 0.17f, -0.02f),
                                  {0.06f, 0.22f, 0.06f}, Palette::kBossHorns);
        // The roll takes the side's sign, so both horns lean outwards.
        horn.transform().SetLocalEulerAngles({-10.0f, 0.0f, -side * 24.0f});
        GameObject& eye = Part(model, "Eye", PrimitiveType::Sphere, head + Vector3(side * 0.065f, 0.02f, 0.15f),
                                 Vector3(0.07f), Palette::kBossEyes);
        // Unlit, so the eyes keep their full colour in shade.
        eye.GetComponent<MeshRenderer>()->sharedMaterial()->SetShading(Material::Shading::Unlit);
    }
}

}  // namespace

SoldierModel BuildSoldierModel(GameObject& root, int grade) {
    // Only the colour lookup is clamped; the kit checks below use the grade as given, so 0 gets
    // the first colour and no kit.
    const Color body = Palette::kGradeBody[static_cast<size_t>(std::clamp(grade, 1, 9) - 1)];
    HumanoidLook look;
    look.body = body;
    look.skin = Palette::kSkin;
    look.legs = Palette::kTrousers;
    look.gun = false;

    SoldierModel m;
    m.parts = BuildHumanoid(root, look);
    GameObject& model = *m.parts.model;
    const Vector3 tip = BuildGun(model, grade, body);
    if (grade >= kHelmetGrade) BuildHelmet(model, body);
    if (grade >= kPadsGrade) BuildPads(model);
    if (grade >= kCapeGrade) BuildCape(model);

    // The tip was measured in the model's space but is set on the root, which holds only while the
    // model sits unmoved at the root's origin.
    m.muzzle = &Marker(root, "Muzzle", tip);
    m.leftGrip = &Marker(root, "LeftHandGrip", {0.17f, 1.10f, 0.52f});
    // Runs after helmet, pads and cape so they are listed; skipping the gun also leaves out its
    // coloured stripe.
    CollectRenderers(model, "Gun", m.renderers);
    if (grade >= kCapeGrade) Glow(m.renderers, body);
    return m;
}

ZombieModel BuildZombieModel(GameObject& root, const ZombieBuild& build) {
    HumanoidLook look;
    look.body = build.colors.shirt;
    look.skin = build.colors.skin;
    look.legs = build.colors.trousers;
    look.gun = false;

    ZombieModel m;
    m.parts = BuildHumanoid(root, look);
    Widen(m.parts, build.width);
    Hunch(m.parts, build.hunchDegrees);
    // Bare arms reaching out read as "zombie" before anything else does.
    for (GameObject* arm : {m.parts.armL, m.parts.armR})
        for (Transform* piece : arm->transform().children()) Recolour(piece->gameObject(), build.colors.skin);
    if (build.boss) BuildBossKit(*m.parts.model, m.parts);

    // A fixed point, unaffected by the build's width or hunch.
    m.hands = &Marker(root, "Hands", {0.0f, 1.25f, 0.7f});
    CollectRenderers(*m.parts.model, "", m.renderers);
    return m;
}

}  // namespace Harrowmere::Content
