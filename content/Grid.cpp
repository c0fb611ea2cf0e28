/*
 * Draws the squad grid's textures and meshes in code, registers its effect templates and assembles
 * its objects in the world. Both entry points first run RegisterGridLooks, which sets up the
 * pointer layer and the textures; Decal looks those textures up by name, so they must be
 * registered before a material is made. RegisterGridResources then stores the builder functions of
 * the effects, while BuildGrid creates the root, floor, cells, holders and cursor and hands them
 * to one InventoryDisplay. It ends by narrowing the event system's physics mask to the two layers
 * that the grid's colliders use.
 */
#include "content/Grid.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/CombatEffects.h"
#include "content/EffectSound.h"
#include "content/Layers.h"
#include "content/Sounds.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "game/inventory/Cell.h"
#include "game/inventory/InventoryDisplay.h"
#include "kit/templates/Effect.h"

namespace Harrowmere::Content {

using namespace engine;
using Shape = ParticleSystem::Shape;

namespace {

// Resource keys with two users: RegisterTexture stores under them and Decal loads by them, so both
// sides must go through these constants.
constexpr const char* kTileTexture = "Grid/Tile";
constexpr const char* kTileLitTexture = "Grid/TileLit";
constexpr const char* kRingTexture = "Grid/Ring";

// --- textures ------------------------------------------------------------------

// Coverage of a pixel by a shape given as a signed distance in pixels
// (negative inside): a one-pixel soft edge.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// A rounded square: an opaque border `border` pixels wide around a fill of
// `fill` opacity, in white (the material tints it).
std::shared_ptr<Texture2D> TileTexture(const char* name, float fill) {
    constexpr int kSize = 64;
    constexpr float kHalf = kSize * 0.5f, kRadius = 12.0f, kBorder = 5.0f;
    auto tex = std::make_shared<Texture2D>(kSize, kSize, name);
    tex->SetWrap(Texture2D::Wrap::Clamp);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Signed distance to a rounded square of half-width 31, one pixel short of the
            // texture's edge so that the soft rim fits inside. The abs folds the four quadrants
            // into one, and q is measured from the centre of the corner arc, 19 pixels from the
            // middle on both axes.
            const Vector2 q = glm::abs(Vector2(x + 0.5f - kHalf, y + 0.5f - kHalf)) - Vector2(kHalf - 1.0f - kRadius);
            const float d = glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - kRadius;
            // Adding kBorder to d shrinks the shape by 5 pixels, so the difference of the two
            // coverages is the border alone. Along the middle row, x = 0 has d = 0.5 and alpha 0,
            // x = 1 has d = -0.5 and alpha 1, x = 5 is still border at d = -4.5, and x = 6 at d =
            // -5.5 drops to `fill`.
            const float ring = Coverage(d) - Coverage(d + kBorder);
            tex->SetPixel(x, y, {1.0f, 1.0f, 1.0f, ring + Coverage(d + kBorder) * fill});
        }
    }
    return tex;
}

// A white ring whose inside starts at `inner` of its radius.
std::shared_ptr<Texture2D> RingTexture(const char* name, float inner) {
    constexpr int kSize = 128;
    constexpr float kHalf = kSize * 0.5f;
    auto tex = std::make_shared<Texture2D>(kSize, kSize, name);
    tex->SetWrap(Texture2D::Wrap::Clamp);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float r = std::hypot(x + 0.5f - kHalf, y + 0.5f - kHalf);
            // An outer disc of radius 63 minus an inner disc of radius 64 * inner. With inner =
            // 0.72 the band runs from about 46 to 63 pixels, and the texture's corners, about 90
            // from the middle, get alpha 0.
            tex->SetPixel(x, y, {1.0f, 1.0f, 1.0f, Coverage(r - (kHalf - 1.0f)) - Coverage(r - kHalf * inner)});
        }
    }
    return tex;
}

// Takes a function instead of a finished texture, so the pixels are computed only when the name is
// not registered yet. This lets RegisterGridLooks run a second time from BuildGrid at little cost
// and keeps the texture that materials already use.
void RegisterTexture(const char* name, const std::function<std::shared_ptr<Texture2D>()>& make) {
    if (!Resources::Load<Texture2D>(name)) Resources::Register<Texture2D>(name, make());
}

// --- meshes and materials --------------------------------------------------------

// A square of `size` on XZ at height `y`, facing up, uv 0..1.
MeshPtr FlatSquare(float size, float y) {
    const float h = size * 0.5f;
    const Vector3 up(0.0f, 1.0f, 0.0f);
    auto mesh = std::make_shared<Mesh>("FlatSquare");
    // In both triangles the cross product of the edges leaving the first corner points along +Y,
    // like the normals; reversing the index order would turn the faces downward.
    mesh->Set({{{-h, y, -h}, up, {0.0f, 0.0f}}, {{-h, y, h}, up, {0.0f, 1.0f}}, {{h, y, h}, up, {1.0f, 1.0f}},
               {{h, y, -h}, up, {1.0f, 0.0f}}},
              {0, 1, 2, 0, 2, 3});
    return mesh;
}

// Flat colour over a texture's shape, unlit, so the grid reads the same
// under every level's light and fog colour.
MaterialPtr Decal(const char* name, const char* texture, const Color& c) {
    auto m = std::make_shared<Material>(name, Material::Shading::Unlit);
    m->SetBlend(Material::Blend::Alpha);
    m->SetMainTexture(Resources::Load<Texture2D>(texture));
    m->SetColor(c);
    return m;
}

MeshRenderer& AddDecal(GameObject& go, MeshPtr mesh, MaterialPtr material) {
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetMesh(std::move(mesh));
    r.SetSharedMaterial(std::move(material));
    return r;
}

// --- effects ------------------------------------------------------------------------

void AddEffect(GameObject& root, float destroyTime, bool important) {
    auto& e = root.AddComponent<Oskvane::GameKit::Effect>();
    e.destroyTime = destroyTime;
    e.important = important;
}

// Puts the template under an "Effects/" path, so kMergeEffect is stored as "Effects/MergeEffect"
// while the constant itself carries no prefix.
void Register(std::string_view name, Template::Builder build) {
    Resources::RegisterTemplate("Effects/" + std::string(name), std::move(build));
}

// The marker of a soldier with a merge partner: a green ring at its feet
// and green sparks rising around it, until the grid removes it.
void BuildPossibleMerge(GameObject& root) {
    AddEffect(root, 0.0f, false);
    GameObject& ring = root.CreateChild("Ring");
    // At 0.04 the ring lies just above the tile, which is drawn at kTileHeight = 0.02, so the two
    // flat surfaces do not compete for the same depth.
    AddDecal(ring, FlatSquare(Grid::kMarkerSize, 0.04f), Decal("MergeRing", kRingTexture, Grid::kMarker));
    GameObject& sparks = root.CreateChild("Sparks");
    sparks.transform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    auto& ps = sparks.AddComponent<ParticleSystem>();
    ps.looping = true;
    ps.duration = 1.0f;
    // At 7 sparks a second, living 1 second at the longest, about 7 are alive at once, so the cap
    // of 12 leaves headroom.
    ps.rateOverTime = 7.0f;
    ps.maxParticles = 12;
    ps.shape = Shape::Box;
    ps.shapeBox = {0.9f, 0.1f, 0.9f};
    // No launch speed: the sparks move through the negative gravity alone.
    ps.startSpeed = {0.0f, 0.0f};
    ps.gravityModifier = -0.12f;  // rises gently, faster as it goes
    ps.startLifetime = {0.7f, 1.0f};
    ps.startSize = {0.12f, 0.2f};
    ps.startColor = Grid::kMarker;
    ps.sizeOverLifetime = {1.0f, 0.4f};
    ps.alphaOverLifetime = {1.0f, 0.0f};
    ps.randomSeed = 401;
    sparks.AddComponent<ParticleSystemRenderer>().material().SetBlend(Material::Blend::Additive);
}

// A completed merge: a flash that swells from the cell and gold stars
// thrown up and falling back. Important: the player must always see it.
void BuildMerge(GameObject& root) {
    // The 1.0 outlasts the longest particle lifetime below, a star's 0.8, so the stars can finish
    // before the effect goes. Keep that order when changing either number.
    AddEffect(root, 1.0f, true);
    AddEffectSound(root, Clips({&Sounds::kMerge, 1}), 1.0f, nullptr);
    // A single particle with no speed and a radius of 0 stays at its point, so the flash is pure
    // growth: from 1.2 to three times that, 3.6, over 0.35 seconds.
    AddBurst(root, {.name = "Flash",
                    .color = {1.0f, 0.95f, 0.7f, 0.9f},
                    .count = 1,
                    .speed = {0.0f, 0.0f},
                    .lifetime = {0.35f, 0.35f},
                    .size = {1.2f, 1.2f},
                    .shape = Shape::Sphere,
                    .radius = 0.0f,
                    .sizeOverLife = {1.0f, 3.0f}},
             0.0f, {0.0f, 1.0f, 0.0f});
    AddBurst(root, {.name = "Stars",
                    .color = Grid::kGold,
                    .count = 16,
                    .speed = {3.0f, 5.0f},
                    .lifetime = {0.5f, 0.8f},
                    .size = {0.15f, 0.28f},
                    .shape = Shape::Cone,
                    .coneAngle = 35.0f,
                    .radius = 0.3f,
                    .gravity = 0.8f},
             -90.0f, {0.0f, 0.3f, 0.0f});
}

// A bought soldier arriving: a pale puff round its feet and a few sparks.
void BuildBuy(GameObject& root) {
    // Here too the effect outlasts its particles: 0.8 against at most 0.6 for the puff.
    AddEffect(root, 0.8f, false);
    AddEffectSound(root, Clips({&Sounds::kBuy, 1}), 1.0f, nullptr);
    // Additive blending would brighten whatever lies behind; with it turned off the puff keeps its
    // own pale colour.
    AddBurst(root, {.name = "Puff",
                    .color = Grid::kPuff,
                    .count = 8,
                    .speed = {1.0f, 2.0f},
                    .lifetime = {0.4f, 0.6f},
                    .size = {0.5f, 0.8f},
                    .shape = Shape::Hemisphere,
                    .radius = 0.4f,
                    .additive = false,
                    .sizeOverLife = {0.6f, 1.4f}},
             -90.0f, {0.0f, 0.2f, 0.0f});
    AddBurst(root, {.name = "Sparks",
                    .color = Grid::kGold,
                    .count = 8,
                    .speed = {2.0f, 3.5f},
                    .lifetime = {0.3f, 0.5f},
                    .size = {0.1f, 0.18f},
                    .shape = Shape::Cone,
                    .coneAngle = 30.0f,
                    .radius = 0.3f},
             -90.0f, {0.0f, 0.5f, 0.0f});
}

void RegisterGridLayer() {
    // The loop below runs over every layer number, kLayer included, so the grab volumes also
    // ignore one another.
    LayerMask::SetLayerName(Grid::kLayer, Grid::kLayerName);
    // The grab volumes only take the pointer; nothing may touch them.
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) Physics::IgnoreLayerCollision(Grid::kLayer, layer);
}

// --- the grid's objects ------------------------------------------------------------

GameObject& Child(World& world, GameObject& parent, const char* name, const Vector3& at = Vector3(0.0f)) {
    // The object is parented first and then placed in local space, so `at` is an offset from the
    // parent.
    GameObject& go = world.CreateGameObject(name, &parent.transform());
    go.transform().SetLocalPosition(at);
    return go;
}

// Builds a cell as two objects, because a layer is set on a whole object: the tile's collider is
// on Ground and the grab volume's on the grid layer. `id` indexes kCellPositions without a check,
// so it must be 0 to 8. The `init` material is drawn from the start, while `merge` is just stored
// in the Cell.
Cell& BuildCell(World& world, GameObject& root, int id, const MeshPtr& tile, const MaterialPtr& init,
                const MaterialPtr& merge) {
    GameObject& go = Child(world, root, ("Cell_" + std::to_string(id)).c_str(), Grid::kCellPositions[static_cast<size_t>(id)]);
    go.SetLayer(Layers::Ground);
    AddDecal(go, tile, init);
    auto& box = go.AddComponent<BoxCollider>();
    box.SetSize(Grid::kTileCollider);
    box.SetCenter(Grid::kTileColliderCentre);

    GameObject& grab = Child(world, go, "Grab");
    grab.SetLayer(Grid::kLayer);
    auto& volume = grab.AddComponent<BoxCollider>();
    volume.SetSize(Grid::kGrabVolume);
    // Raised by half its height, 1.2, so the volume spans 0 to 2.4 above the cell instead of
    // sinking half into the ground.
    volume.SetCenter({0.0f, Grid::kGrabVolume.y * 0.5f, 0.0f});

    Cell& cell = go.AddComponent<Cell>();
    cell.mergeMaterial = merge;
    cell.grabVolume = &volume;
    return cell;
}

// What the grid's objects need: its layer and its textures.
void RegisterGridLooks() {
    RegisterGridLayer();
    RegisterTexture(kTileTexture, [] { return TileTexture(kTileTexture, 0.22f); });
    RegisterTexture(kTileLitTexture, [] { return TileTexture(kTileLitTexture, 0.6f); });
    RegisterTexture(kRingTexture, [] { return RingTexture(kRingTexture, 0.72f); });
}

}  // namespace

void RegisterGridResources() {
    // The looks come before the templates because BuildPossibleMerge loads the ring texture by
    // name when it runs.
    RegisterGridLooks();
    Register(Grid::kPossibleMergeEffect, BuildPossibleMerge);
    Register(Grid::kMergeEffect, BuildMerge);
    Register(Grid::kBuyEffect, BuildBuy);
}

InventoryDisplay& BuildGrid(World& world) {
    // Repeated here so that the scene gets its layer and textures even if RegisterGridResources
    // has not run. The effect templates do not come from this call.
    RegisterGridLooks();
    GameObject& root = world.CreateGameObject("Grid");

    // Centred on the middle row: cell 4 has z = 1.5, so the floor spans z from -28.5 to 31.5. The
    // tile colliders end at 0.01, slightly above the floor's top, so a ray from above meets a tile
    // before the floor.
    GameObject& floor = Child(world, root, "Floor", {0.0f, -Grid::kFloorSize.y * 0.5f, Grid::kCellPositions[4].z});
    floor.SetLayer(Layers::Ground);
    floor.AddComponent<BoxCollider>().SetSize(Grid::kFloorSize);

    // One mesh and two materials serve all nine cells, so changing the colour of a material
    // changes it on every tile that shows it.
    const MeshPtr tile = FlatSquare(Grid::kTileSize, Grid::kTileHeight);
    const MaterialPtr init = Decal("Tile", kTileTexture, Grid::kTile);
    const MaterialPtr merge = Decal("TileMerge", kTileLitTexture, Grid::kMerge);

    InventoryDisplay& display = root.AddComponent<InventoryDisplay>();
    // Cells are appended in id order, so an index into display.cells equals the cell's id and its
    // place in kCellPositions.
    for (int id = 0; id < static_cast<int>(Grid::kCellPositions.size()); ++id)
        display.cells.emplace_back(&BuildCell(world, root, id, tile, init, merge));
    display.soldiersHolder = &Child(world, root, "Soldiers");
    display.effectsHolder = &Child(world, root, "Effects");
    display.mergeEffect = std::string(Grid::kMergeEffect);

    GameObject& cursor = Child(world, root, "MergeCursor");
    // The mesh lies at height 0 of its own object, so the cursor's height above the tiles comes
    // from its transform.
    AddDecal(cursor, FlatSquare(Grid::kCursorSize, 0.0f), Decal("MergeCursor", kRingTexture, Grid::kCursor));
    cursor.SetActive(false);
    display.mergeCursor = &cursor;

    // This assignment replaces the whole mask: a further layer that should take the pointer in
    // this scene must be added here.
    world.GetSystem<ui::EventSystem>().physicsEventMask = LayerBit(Layers::Ground) | LayerBit(Grid::kLayer);
    return display;
}

}  // namespace Harrowmere::Content
