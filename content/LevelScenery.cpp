/*
 * Builds the fixed objects of a level in code and hands back pointers to the ones the game drives.
 * BuildLevel makes the Helicopter object first, because the road, arena, gate, spawner and
 * aircraft are its children in local coordinates: moving that one object moves the whole end of
 * the track. The track's walkable strip and the ring of scenery stand apart from it in the world.
 * Templates are looked up by name while building, so they must be registered beforehand.
 */
#include "content/LevelScenery.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/Barriers.h"
#include "content/LevelPalette.h"
#include "content/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/Navigation.h"
#include "engine/render/Models.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "kit/feedback/UtilsAudio.h"
#include "engine/render/Texture.h"
#include "game/level/Background.h"
#include "game/level/Gate.h"
#include "game/level/Generator.h"
#include "game/level/RotatingWall.h"
#include "game/level/Water.h"
#include "game/level/ZombieSpawner.h"

namespace Harrowmere::Content {

using namespace engine;
namespace P = LevelPalette;

namespace {

constexpr int kGroundLayer = 8;  // "Ground"

// Stripes across u (a box's top and sides run u along its length), or diagonal.
TexturePtr Stripes(const char* name, int cells, const Color& a, const Color& b, bool diagonal) {
    auto t = std::make_shared<Texture2D>(32, 32, name);
    // Integer division gives the stripe width in pixels: 2 cells make 16, 4 make 8. An even count
    // that divides 32 lets the pattern, diagonal or not, join up where the texture repeats. Above
    // 32 the width would be 0 and the division below would fail.
    const int cell = 32 / cells;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) t->SetPixel(x, y, (((diagonal ? x + y : x) / cell) % 2) ? b : a);
    return t;
}

// Call this after Part, on an object that has a MeshRenderer, as the result is used unchecked. The
// white written here replaces the colour given to Part, so a band made in hazard yellow keeps only
// the stripes' colours.
void Texture(GameObject& go, const TexturePtr& tex, const Vector2& repeats) {
    Material& m = go.GetComponent<MeshRenderer>()->material();
    m.SetColor("_Color", {1.0f, 1.0f, 1.0f, 1.0f});
    m.SetMainTexture(tex);
    m.SetTextureScale("_MainTex", repeats);
}

// Wavy light streaks on deep blue; scrolled by Water.
TexturePtr WaterTexture() {
    auto t = std::make_shared<Texture2D>(64, 64, "Water");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Over 64 rows the factor 0.39 turns the sine through 24.96, close to four full turns
            // (25.13), and over 64 columns 0.2 gives 12.8, close to two (12.57). The edges
            // therefore nearly meet when the texture repeats and scrolls. The inner sine bends
            // each streak by up to 3 texels.
            const float wave = std::sin((static_cast<float>(y) + 3.0f * std::sin(static_cast<float>(x) * 0.2f)) * 0.39f);
            // Three flat steps instead of a smooth blend: a wave of 0.9 gives the light colour,
            // 0.6 gives 40 percent of the way to it (red 0.16 + 0.24 * 0.4 = 0.256), and 0.55 or
            // less stays deep.
            const float k = wave > 0.8f ? 1.0f : wave > 0.55f ? 0.4f : 0.0f;
            const Color& d = P::kWaterDeep;
            const Color& l = P::kWaterLight;
            t->SetPixel(x, y, {d.r + (l.r - d.r) * k, d.g + (l.g - d.g) * k, d.b + (l.b - d.b) * k, 1.0f});
        }
    return t;
}

// --- scenery pieces (local z -20 .. 20) ---------------------------------------

void Tree(Transform& piece, const Vector3& at, float size, float shade) {
    Part(piece.gameObject(), "Trunk", PrimitiveType::Cylinder, at + Vector3(0.0f, 0.9f * size, 0.0f), {0.35f * size, 0.9f * size, 0.35f * size},
         P::kTrunk);
    const Color crown{P::kCrown.r, P::kCrown.g + shade, P::kCrown.b, 1.0f};
    Part(piece.gameObject(), "Crown", PrimitiveType::Sphere, at + Vector3(0.0f, 2.5f * size, 0.0f), Vector3(2.1f * size), crown);
}

void BuildPiece(World& world, Transform& ring, int index, const TexturePtr& water) {
    GameObject& piece = world.CreateGameObject("Scenery_" + std::to_string(index), &ring);
    Transform& t = piece.transform();
    const float len = Background::ObjectDist;
    // A plane is 10 units wide at scale 1, so the grass is 60 wide and one piece long. It lies
    // 0.02 below the road and river, which cover it without two surfaces sharing one height.
    GameObject& grass = Part(t.gameObject(), "Grass", PrimitiveType::Plane, {0.0f, -0.02f, 0.0f}, {6.0f, 1.0f, len / 10.0f}, P::kGrass);
    grass.SetLayer(kGroundLayer);
    GameObject& river = Part(t.gameObject(), "River", PrimitiveType::Plane, {P::kRiverX, 0.0f, 0.0f},
                             {P::kRiverHalfWidth * 0.2f, 1.0f, len / 10.0f}, P::kWaterDeep);
    // The river is 6 units wide, so a 40-unit piece takes 40 / 6 = 6.67 repeats and each repeat
    // stays a 6 by 6 square.
    Texture(river, water, {1.0f, len / (2.0f * P::kRiverHalfWidth)});
    Water& flow = river.AddComponent<Water>();
    flow.meshRenderer = river.GetComponent<MeshRenderer>();
    flow.scrollSpeed = P::kWaterScroll;
    for (const float side : {-1.0f, 1.0f})
        Part(t.gameObject(), "Bank", PrimitiveType::Box, {P::kRiverX + side * P::kRiverHalfWidth, 0.05f, 0.0f}, {0.3f, 0.12f, len},
             {0.55f, 0.48f, 0.36f, 1.0f});

    // Trees: a fixed seed per piece, so each piece has its own stable look.
    Rng rng(1000 + index);
    for (int i = 0; i < 7; ++i) {
        // The piece is cut into seven slots of 40 / 7 = 5.71 units with one random spot in each,
        // so the trees neither bunch up nor stand in step. Slot 0 runs from -19.43 to -14.86; the
        // 0.1 margins keep neighbouring spots at least 1.14 units apart.
        const float z = -len * 0.5f + (static_cast<float>(i) + rng.Range(0.1f, 0.9f)) * len / 7.0f;
        Tree(t, {-rng.Range(7.0f, 13.0f), 0.0f, z}, rng.Range(0.8f, 1.2f), rng.Range(-0.06f, 0.1f));
        // These stand between road and river, whose near bank is at x 9.5. Even pieces fill slots
        // 0, 2, 4 and 6, odd ones 1, 3 and 5, so neighbouring pieces differ.
        if (i % 2 == index % 2)
            Tree(t, {rng.Range(6.5f, 8.5f), 0.0f, z + 2.0f}, rng.Range(0.7f, 1.0f), rng.Range(-0.06f, 0.1f));
        Tree(t, {rng.Range(17.0f, 22.0f), 0.0f, z - 1.5f}, rng.Range(0.9f, 1.3f), rng.Range(-0.06f, 0.1f));
    }
}

Background& BuildScenery(World& world) {
    GameObject& ring = world.CreateGameObject("Scenery");
    Background& background = ring.AddComponent<Background>();
    const TexturePtr water = WaterTexture();
    for (int i = 0; i < P::kSceneryPieces; ++i) {
        BuildPiece(world, ring.transform(), i, water);
        // Child i is the piece just made, as long as BuildPiece adds exactly one child to the ring
        // and nothing else is parented to it first.
        background.objects.emplace_back(ring.transform().GetChild(i)->gameObject());
    }
    return background;
}

// --- the end of the track --------------------------------------------------------

// The walkable track covers the longest track to its gate whatever the
// level, so the old mesh already holds every track zombie of the next level
// when it is made (the mesh is rebuilt only after the rows).
void BuildTrackGround(World& world) {
    GameObject& track = world.CreateGameObject("TrackGround");
    // World coordinates: -5 to 90 + 5 = 95, so the strip is 100 long and centred at 45. It is not
    // a child of the helicopter, which moves with the level length.
    const float back = P::kTrackNavStart, front = static_cast<float>(LevelData::MaxLength) + P::kGateZ;
    track.transform().SetPosition({0.0f, 0.0f, (back + front) * 0.5f});
    track.AddComponent<NavMeshSource>().size = {2.0f * P::kTrackHalfWidth, front - back};
    track.SetLayer(kGroundLayer);
}

// The road and its kerbs run up to the gate and end there, so they belong
// to the track's end; the scenery around them is the ring's.
void BuildRoad(Transform& heli) {
    // From -100 to 5 the road is 105 long with its middle at -47.5. The plane's 0.8 makes it 8
    // wide, and kerbs 0.4 wide centred at 4.2 begin exactly at its edge, 4.0.
    const float back = -P::kRoadLength, front = P::kGateZ, len = front - back, mid = (back + front) * 0.5f;
    GameObject& road = Part(heli.gameObject(), "Road", PrimitiveType::Plane, {0.0f, 0.0f, mid}, {0.8f, 1.0f, len / 10.0f}, P::kRoad);
    road.SetLayer(kGroundLayer);
    const TexturePtr kerbs = Stripes("Kerbs", 2, P::kKerbRed, P::kKerbWhite, false);
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& kerb = Part(heli.gameObject(), "Kerb", PrimitiveType::Box, {side * 4.2f, 0.1f, mid}, {0.4f, 0.2f, len}, P::kKerbWhite);
        Texture(kerb, kerbs, {len / 5.0f, 1.0f});  // 2.5-unit blocks, as painted kerbs go
    }
}

void BuildArena(World& world, Transform& heli) {
    const float arenaLength = P::kArenaEnd - P::kArenaStart;
    GameObject& floor = Part(heli.gameObject(), "ArenaFloor", PrimitiveType::Plane,
                             {0.0f, 0.01f, (P::kArenaStart + P::kArenaEnd) * 0.5f},
                             {P::kArenaHalfWidth * 0.2f, 1.0f, arenaLength / 10.0f}, P::kArenaFloor);
    floor.SetLayer(kGroundLayer);
    // The walkable area is an object without a renderer because it is 10 wide where the drawn
    // floor is 14. As it travels with the helicopter, the navigation mesh must be rebuilt after
    // each move.
    GameObject& walkable = world.CreateGameObject("ArenaGround", &heli);
    walkable.transform().SetLocalPosition({0.0f, 0.0f, (P::kArenaStart + P::kArenaEnd) * 0.5f});
    walkable.AddComponent<NavMeshSource>().size = {2.0f * P::kArenaNavHalfWidth, arenaLength};

    // A low wooden fence round the arena's sides and back.
    for (const float side : {-1.0f, 1.0f})
        Part(heli.gameObject(), "Fence", PrimitiveType::Box, {side * (P::kArenaHalfWidth + 0.15f), 0.5f, (P::kArenaStart + P::kArenaEnd) * 0.5f},
             {0.2f, 1.0f, arenaLength}, P::kFence);
    // The side fences' outer faces are at 7 + 0.15 + 0.1 = 7.25, so a width of 14.5 closes both
    // corners.
    Part(heli.gameObject(), "Fence", PrimitiveType::Box, {0.0f, 0.5f, P::kArenaEnd + 0.15f}, {2.0f * P::kArenaHalfWidth + 0.5f, 1.0f, 0.2f},
         P::kFence);
}

Gate& BuildGate(World& world, Transform& heli, const TexturePtr& stripes) {
    // The frame stands still; the door (the Gate) slides.
    const float half = P::kGateWidth * 0.5f;
    // Posts centred at 4.0 and 0.6 wide start at 3.7, which leaves 0.2 clear on each side of the
    // 7-wide door. The lintel's 8.6 reaches their outer faces at 4.3.
    for (const float side : {-1.0f, 1.0f})
        Part(heli.gameObject(), "GatePost", PrimitiveType::Box, {side * (half + 0.5f), 1.75f, P::kGateZ}, {0.6f, 3.5f, 0.6f}, P::kGateFrame);
    GameObject& lintel = Part(heli.gameObject(), "GateLintel", PrimitiveType::Box, {0.0f, 3.7f, P::kGateZ}, {P::kGateWidth + 1.6f, 0.5f, 0.6f},
                              P::kGateFrame);
    Texture(lintel, stripes, {6.0f, 1.0f});

    GameObject& door = world.CreateGameObject("Gate", &heli);
    door.transform().SetLocalPosition({0.0f, 0.0f, P::kGateZ});
    Part(door, "Door", PrimitiveType::Box, {0.0f, 1.6f, 0.0f}, {P::kGateWidth, 3.2f, 0.3f}, P::kGate);
    for (int i = 0; i < 5; ++i)
        Part(door, "Bar", PrimitiveType::Box, {-half + 0.7f + i * (P::kGateWidth - 1.4f) / 4.0f, 1.6f, -0.2f},
             {0.15f, 3.0f, 0.1f}, P::kGateFrame);
    GameObject& band = Part(door, "Band", PrimitiveType::Box, {0.0f, 0.35f, -0.17f}, {P::kGateWidth, 0.5f, 0.05f},
                            P::kHazardYellow);
    Texture(band, stripes, {8.0f, 1.0f});

    GameObject& dust = world.CreateGameObject("Dust", &door.transform());
    dust.transform().SetLocalPosition({0.0f, 0.2f, -0.4f});
    dust.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    ParticleSystem& ps = dust.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.shape = ParticleSystem::Shape::Box;
    ps.shapeBox = {P::kGateWidth, 0.2f, 0.2f};
    ps.startSpeed = {0.5f, 1.5f};
    ps.startLifetime = {0.5f, 0.9f};
    ps.startSize = {0.4f, 0.8f};
    ps.startColor = {0.78f, 0.72f, 0.62f, 0.8f};
    ps.sizeOverLifetime = {0.6f, 1.4f};
    ps.alphaOverLifetime = {0.8f, 0.0f};
    dust.AddComponent<ParticleSystemRenderer>();

    // Through the game's mixer, so the sound switch silences the knocking too.
    AudioSource& knock = Oskvane::GameKit::Utils::EnsureAudioSource(door);
    knock.SetClip(Clip(Sounds::kGateKnock));
    Gate& gate = door.AddComponent<Gate>();
    gate.clip = Clip(Sounds::kGateOpen);
    gate.doorSound = knock;
    gate.punchEffect = ps;
    return gate;
}

void BuildHelicopter(World& world, Transform& heli) {
    GameObject& pad = Part(heli.gameObject(), "Helipad", PrimitiveType::Cylinder, {0.0f, 0.03f, P::kHelicopterZ}, {6.0f, 0.03f, 6.0f},
                           P::kHelipad);
    pad.SetLayer(kGroundLayer);
    GameObject& letter = world.CreateGameObject("PadH", &heli);
    letter.transform().SetLocalPosition({0.0f, 0.07f, P::kHelicopterZ});
    letter.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    TextMesh& h = letter.AddComponent<TextMesh>();
    h.characterSize = 3.0f;
    h.SetText("H");

    GameObject& body = world.CreateGameObject("Chopper", &heli);
    body.transform().SetLocalPosition({0.0f, 0.0f, P::kHelicopterZ});
    body.transform().SetLocalEulerAngles({0.0f, 200.0f, 0.0f});  // nose to the squad, a little askew
    Transform& b = body.transform();
    Part(b.gameObject(), "Cabin", PrimitiveType::Sphere, {0.0f, 1.6f, 0.0f}, {2.2f, 1.9f, 3.2f}, P::kHeliBody);
    Part(b.gameObject(), "Glass", PrimitiveType::Sphere, {0.0f, 1.8f, 1.0f}, {1.7f, 1.3f, 1.6f}, P::kHeliGlass);
    Part(b.gameObject(), "Boom", PrimitiveType::Box, {0.0f, 1.9f, -3.0f}, {0.45f, 0.45f, 3.6f}, P::kHeliBody);
    Part(b.gameObject(), "Fin", PrimitiveType::Box, {0.0f, 2.6f, -4.7f}, {0.12f, 1.3f, 0.7f}, P::kHeliBody);
    for (const float side : {-1.0f, 1.0f})
        Part(b.gameObject(), "Skid", PrimitiveType::Box, {side * 1.0f, 0.12f, 0.0f}, {0.12f, 0.12f, 3.4f}, P::kHeliDark);
    Part(b.gameObject(), "Mast", PrimitiveType::Cylinder, {0.0f, 2.8f, 0.0f}, {0.2f, 0.25f, 0.2f}, P::kHeliDark);
    GameObject& rotor = world.CreateGameObject("Rotor", &b);
    rotor.transform().SetLocalPosition({0.0f, 3.05f, 0.0f});
    rotor.AddComponent<RotatingWall>().rotSpeed = 240.0f;  // idling: turning, slow enough to see
    Part(rotor, "Blade", PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {7.5f, 0.06f, 0.35f}, P::kHeliDark);
    Part(rotor, "Blade", PrimitiveType::Box, {0.0f, 0.0f, 0.0f}, {0.35f, 0.06f, 7.5f}, P::kHeliDark);
}

// Keeps the order and the repeats of the names but drops those that don't load, so the result can
// be shorter than count, or empty.
std::vector<std::shared_ptr<const Template>> Templates(const std::string_view* names, size_t count) {
    std::vector<std::shared_ptr<const Template>> out;
    for (size_t i = 0; i < count; ++i)
        if (std::shared_ptr<Template> t = Resources::LoadTemplate(names[i])) out.push_back(std::move(t));
    return out;
}

}  // namespace

void RegisterLevelResources() {
    RegisterBarriers();
}

LevelObjects BuildLevel(World& world) {
    // The pointers in the result own nothing: the objects belong to the world and the pointers are
    // good only while it keeps them.
    LevelObjects out;
    // Set before the ground objects exist, so a mesh built from them uses this size.
    world.GetSystem<Navigation>().settings.cellSize = P::kNavCellSize;
    const TexturePtr stripes = Stripes("HazardBand", 4, P::kHazardYellow, P::kHazardBlack, true);

    GameObject& heli = world.CreateGameObject("Helicopter");
    // A starting place only: the generator moves the helicopter to the length of the level it
    // builds, and the children follow.
    heli.transform().SetPosition({0.0f, 0.0f, static_cast<float>(LevelData::MinLength)});
    BuildRoad(heli.transform());
    BuildArena(world, heli.transform());
    out.gate = &BuildGate(world, heli.transform(), stripes);
    GameObject& spawnerGo = world.CreateGameObject("ZombieSpawner", &heli.transform());
    spawnerGo.transform().SetLocalPosition({0.0f, 0.0f, P::kSpawnerZ});
    out.spawner = &spawnerGo.AddComponent<ZombieSpawner>();
    out.spawner->zombies = Templates(LevelNames::kArenaZombies, std::size(LevelNames::kArenaZombies));
    out.spawner->boss = Resources::LoadTemplate(LevelNames::kBoss);
    BuildHelicopter(world, heli.transform());
    out.helicopter = &heli;

    Generator& generator = world.CreateGameObject("Generator").AddComponent<Generator>();
    generator.soldiers = Templates(LevelNames::kBonusSoldiers, std::size(LevelNames::kBonusSoldiers));
    generator.barriers = BarrierTemplates();
    generator.helicopter = heli;
    generator.zombiePrefab = Resources::LoadTemplate(LevelNames::kTrackZombie);
    out.generator = &generator;

    BuildTrackGround(world);
    out.background = &BuildScenery(world);
    return out;
}

}  // namespace Harrowmere::Content
