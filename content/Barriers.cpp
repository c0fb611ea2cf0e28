#include "content/Barriers.h"

#include <string>

#include "content/LevelPalette.h"
#include "content/EffectSound.h"
#include "content/Sounds.h"
#include "content/WallNumber.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Models.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "game/level/Barrier.h"
#include "game/level/MovingWall.h"
#include "game/level/RotatingWall.h"
#include "game/level/Wall.h"
#include "content/WallStrike.h"
#include "kit/templates/Effect.h"

namespace Harrowmere::Content {

using namespace engine;
namespace P = LevelPalette;

namespace {

enum class WallKind { Standing, SlideX, SlideZ, Spin };

constexpr const char* kWallTag = "Wall";
constexpr const char* kMovingTag = "WallMoving";

// Yellow and black diagonal stripes, the machine's warning band.
const TexturePtr& HazardStripes() {
    static const TexturePtr tex = [] {
        auto t = std::make_shared<Texture2D>(32, 32, "HazardStripes");
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) t->SetPixel(x, y, ((x + y) / 8) % 2 ? P::kHazardBlack : P::kHazardYellow);
        return t;
    }();
    return tex;
}

GameObject& StripedPart(GameObject& parent, const char* name, const Vector3& pos, const Vector3& scale, float repeats) {
    GameObject& go = Part(parent, name, PrimitiveType::Box, pos, scale, {1.0f, 1.0f, 1.0f, 1.0f});
    Material& m = go.GetComponent<MeshRenderer>()->material();
    m.SetMainTexture(HazardStripes());
    m.SetTextureScale("_MainTex", {repeats, 1.0f});
    return go;
}

// A small grey soldier on a gold ring, on top of the wall, facing the squad.
GameObject& BuildMarker(GameObject& number) {
    GameObject& marker = number.CreateChild("Bonus");
    // The number sits at the wall's front face, P::kNumberHeight up.
    marker.transform().SetLocalPosition({0.0f, P::kWallSize.y - P::kNumberHeight, P::kWallSize.z * 0.5f + 0.02f});
    Part(marker, "Ring", PrimitiveType::Cylinder, {0.0f, 0.03f, 0.0f}, {0.95f, 0.03f, 0.95f}, P::kMarkerRing);
    GameObject& figure = marker.CreateChild("Figure");
    figure.transform().SetLocalPosition({0.0f, 0.06f, 0.0f});
    figure.transform().SetLocalScale(Vector3(0.42f));
    figure.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    HumanoidLook grey;
    grey.body = P::kMarker;
    grey.skin = P::kMarker;
    grey.legs = P::kMarker;
    grey.gunColor = P::kHazardBlack;
    BuildHumanoid(figure, grey);
    marker.SetActive(false);
    return marker;
}

// One face of the number: four dark copies a little off each way, drawn
// first so they lie beneath, and (for a back face) the white digits.
void BuildFace(GameObject& parent, WallNumber& keeper, const Vector3& at, float yaw, bool withDigits) {
    GameObject& face = parent.CreateChild("Face");
    face.transform().SetLocalPosition(at);
    face.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    constexpr float o = P::kOutline;
    for (const Vector2 d : {Vector2(-o, -o), Vector2(o, -o), Vector2(-o, o), Vector2(o, o)}) {
        GameObject& copy = face.CreateChild("Outline");
        copy.transform().SetLocalPosition({d.x, d.y, 0.005f});
        TextMesh& t = copy.AddComponent<TextMesh>();
        t.characterSize = P::kNumberSize;
        t.color = P::kNumberOutline;
        keeper.copies.emplace_back(t);
    }
    if (!withDigits) return;
    TextMesh& digits = face.AddComponent<TextMesh>();
    digits.characterSize = P::kNumberSize;
    digits.color = P::kNumber;
    keeper.copies.emplace_back(digits);
}

// Child 1: the number on the front face (and on the back of a spinning
// wall, which shows it to the squad every half turn), and the marker.
void BuildNumber(GameObject& go, Wall& wall, float z, bool backFace) {
    GameObject& number = go.CreateChild("Number");
    number.transform().SetLocalPosition({0.0f, P::kNumberHeight, z - P::kWallSize.z * 0.5f - 0.02f});
    WallNumber& keeper = number.AddComponent<WallNumber>();
    BuildFace(number, keeper, Vector3(0.0f), 0.0f, false);
    if (backFace) BuildFace(number, keeper, {0.0f, 0.0f, P::kWallSize.z + 0.04f}, 180.0f, true);
    TextMesh& text = number.AddComponent<TextMesh>();
    text.characterSize = P::kNumberSize;
    text.color = P::kNumber;
    keeper.source = text;
    wall.hpText = text;
    wall.bonusEffect = BuildMarker(number);
}

void BuildMachineParts(GameObject& wall, WallKind kind, float z) {
    const Vector3 s = P::kWallSize;
    if (kind == WallKind::Spin) {
        // The axle through the middle and a cap on top: the hub it turns on.
        Part(wall, "Axle", PrimitiveType::Cylinder, {0.0f, s.y * 0.5f, z}, {0.3f, s.y * 0.5f + 0.1f, 0.3f}, P::kHub);
        Part(wall, "Cap", PrimitiveType::Cylinder, {0.0f, s.y + 0.1f, z}, {0.55f, 0.06f, 0.55f}, P::kHazardBlack);
    }
    // Warning bands along the top and the foot.
    StripedPart(wall, "StripesTop", {0.0f, s.y - 0.09f, z}, {s.x + 0.02f, 0.18f, s.z + 0.02f}, 4.0f);
    StripedPart(wall, "StripesFoot", {0.0f, 0.09f, z}, {s.x + 0.02f, 0.18f, s.z + 0.02f}, 4.0f);
}

Wall& AddWallComponent(GameObject& go, WallKind kind) {
    switch (kind) {
        case WallKind::SlideX:
        case WallKind::SlideZ: {
            auto& w = go.AddComponent<MovingWall>();
            w.axis = kind == WallKind::SlideX ? MovingWall::Axis::X : MovingWall::Axis::Z;
            w.chance = P::kSlideChance;
            return w;
        }
        case WallKind::Spin: go.AddComponent<RotatingWall>().rotSpeed = P::kSpinSpeed; break;
        case WallKind::Standing: break;
    }
    return go.AddComponent<Wall>();
}

// `at` is where the wall's face line runs in the barrier (x, z of the row).
Wall& BuildWall(GameObject& barrier, const Vector3& at, WallKind kind) {
    GameObject& go = barrier.CreateChild("Wall");
    // The body ahead of the object, or (spinning) the whole wall back.
    const bool spins = kind == WallKind::Spin;
    const float z = spins ? 0.0f : -P::kWallSetBack;
    go.transform().SetLocalPosition(at - Vector3(0.0f, 0.0f, spins ? P::kWallSetBack : 0.0f));
    go.SetTag(kind == WallKind::Standing ? kWallTag : kMovingTag);
    go.SetLayer(0);  // "Default": what the soldiers' side rays look for
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.SetSize(P::kWallSize);
    box.SetCenter({0.0f, P::kWallSize.y * 0.5f, z});
    Wall& wall = AddWallComponent(go, kind);

    const Color start = P::kWallKeys[0].color;
    Part(go, "Body", PrimitiveType::Box, {0.0f, P::kWallSize.y * 0.5f, z}, P::kWallSize, start);
    BuildNumber(go, wall, z, spins);
    if (kind != WallKind::Standing) BuildMachineParts(go, kind, z);
    // Dark side edges: where two walls meet (at x = 0 in a row of four, the
    // grid's middle column) the seam reads as two edges, not one slab.
    for (const float side : {-1.0f, 1.0f})
        Part(go, "Edge", PrimitiveType::Box, {side * (P::kWallSize.x * 0.5f - 0.05f), P::kWallSize.y * 0.5f, z},
             {0.1f, P::kWallSize.y + 0.02f, P::kWallSize.z + 0.02f}, P::kWallEdge);
    go.AddComponent<WallStrike>().body = go.transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();

    wall.destructionEffect = std::string(BarrierNames::kDebrisEffect);
    wall.bonusThreshold = 50;
    wall.colorGradient = WallGradient();
    wall.bonus = Resources::LoadTemplate(BarrierNames::kBonusSoldier);
    wall.bonusSound = Clip(Sounds::kWallBonus);
    return wall;
}

// A rail the slider runs on: a dark bar on the ground with yellow end stops.
void BuildRail(GameObject& barrier, const Vector3& centre, const Vector3& size, const Vector3& along) {
    Part(barrier, "Rail", PrimitiveType::Box, centre + Vector3(0.0f, 0.05f, 0.0f), size, P::kRail);
    const float half = glm::dot(size, along) * 0.5f;
    for (const float side : {-1.0f, 1.0f})
        StripedPart(barrier, "RailStop", centre + along * (side * half) + Vector3(0.0f, 0.12f, 0.0f),
                    Vector3(0.35f, 0.24f, 0.35f), 1.0f);
}

using SlotKinds = std::array<WallKind, 4>;

void BuildRow(GameObject& root, Barrier::BarrierType type, const SlotKinds& kinds) {
    Barrier& barrier = root.AddComponent<Barrier>();
    barrier.barrierType = type;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const Vector3 at{P::kSlotX[i], 0.0f, 0.0f};
        if (kinds[i] == WallKind::SlideZ)
            BuildRail(root, at - Vector3(0.0f, 0.0f, P::kWallSetBack), {0.3f, 0.1f, 8.0f}, {0.0f, 0.0f, 1.0f});
        barrier.walls.emplace_back(BuildWall(root, at, kinds[i]));
    }
}

void BuildWalls(GameObject& root) {
    BuildRow(root, Barrier::BarrierType::Walls, {WallKind::Standing, WallKind::Standing, WallKind::Standing, WallKind::Standing});
}
void BuildSlideLeft(GameObject& root) {
    BuildRow(root, Barrier::BarrierType::Left, {WallKind::SlideZ, WallKind::Standing, WallKind::Standing, WallKind::Standing});
}
void BuildSlideRight(GameObject& root) {
    BuildRow(root, Barrier::BarrierType::Right, {WallKind::Standing, WallKind::Standing, WallKind::Standing, WallKind::SlideZ});
}
void BuildSpinLeft(GameObject& root) {
    BuildRow(root, Barrier::BarrierType::Left, {WallKind::Spin, WallKind::Standing, WallKind::Standing, WallKind::Standing});
}
void BuildSpinRight(GameObject& root) {
    BuildRow(root, Barrier::BarrierType::Right, {WallKind::Standing, WallKind::Standing, WallKind::Standing, WallKind::Spin});
}

// Three slots: the sweeper ahead of the row (authored at its minus end,
// x = -3), then a wall at each side of the row; the middle stays open.
void BuildSweeper(GameObject& root) {
    Barrier& barrier = root.AddComponent<Barrier>();
    barrier.barrierType = Barrier::BarrierType::Center;
    BuildRail(root, {0.0f, 0.0f, P::kSweeperZ - P::kWallSetBack}, {8.0f, 0.1f, 0.3f}, {1.0f, 0.0f, 0.0f});
    barrier.walls.emplace_back(BuildWall(root, {P::kSlotX[0], 0.0f, P::kSweeperZ}, WallKind::SlideX));
    barrier.walls.emplace_back(BuildWall(root, {P::kSlotX[0], 0.0f, 0.0f}, WallKind::Standing));
    barrier.walls.emplace_back(BuildWall(root, {P::kSlotX[3], 0.0f, 0.0f}, WallKind::Standing));
}

// Chunky light debris bursting up and falling; tinted by the wall.
void BuildDebris(GameObject& root) {
    auto& effect = root.AddComponent<Oskvane::GameKit::Effect>();
    effect.destroyTime = 1.2f;
    AddEffectSound(root, {Clip(Sounds::kWallBreak)}, 1.0f, nullptr);
    // The burst comes from the wall's body, which stands ahead of the wall's object.
    GameObject& burst = root.CreateChild("Burst");
    burst.transform().SetLocalPosition({0.0f, 1.0f, -P::kWallSetBack});
    burst.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto& ps = burst.AddComponent<ParticleSystem>();
    ps.duration = 0.2f;
    ps.bursts = {{0.0f, 18}};
    ps.shape = ParticleSystem::Shape::Hemisphere;
    ps.shapeRadius = 0.6f;
    ps.startSpeed = {2.5f, 6.0f};
    ps.startLifetime = {0.6f, 1.0f};
    ps.startSize = {0.18f, 0.35f};
    ps.startRotation = {0.0f, 360.0f};
    ps.startColor = P::kDebris;
    ps.gravityModifier = 1.5f;
    ps.sizeOverLifetime = {1.0f, 0.6f};
    auto& pr = burst.AddComponent<ParticleSystemRenderer>();
    pr.material().SetColor("_Color", {1.0f, 1.0f, 1.0f, 1.0f});
}

void RegisterOnce(std::string_view path, Template::Builder build) {
    if (!Resources::LoadTemplate(path)) Resources::RegisterTemplate(std::string(path), std::move(build));
}

}  // namespace

Gradient WallGradient() {
    std::vector<GradientColorKey> keys;
    for (const P::GradientKey& k : P::kWallKeys) keys.push_back({k.color, k.time});
    return Gradient(std::move(keys), {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

void RegisterBarriers() {
    RegisterOnce(BarrierNames::kWalls, BuildWalls);
    RegisterOnce(BarrierNames::kSlideLeft, BuildSlideLeft);
    RegisterOnce(BarrierNames::kSlideRight, BuildSlideRight);
    RegisterOnce(BarrierNames::kSweeper, BuildSweeper);
    RegisterOnce(BarrierNames::kSpinLeft, BuildSpinLeft);
    RegisterOnce(BarrierNames::kSpinRight, BuildSpinRight);
    RegisterOnce(std::string("Effects/") + std::string(BarrierNames::kDebrisEffect), BuildDebris);
}

std::vector<std::shared_ptr<const Template>> BarrierTemplates() {
    std::vector<std::shared_ptr<const Template>> out;
    for (const std::string_view name : BarrierNames::kAll)
        if (std::shared_ptr<Template> t = Resources::LoadTemplate(name)) out.push_back(std::move(t));
    return out;
}

}  // namespace Harrowmere::Content
