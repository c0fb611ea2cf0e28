/*
 * Builds a still scene that sets the combat units side by side for comparison. RegisterLineup
 * files BuildLineup under the scene's name; when the scene is built, it sets up the light and the
 * camera, lays two flat planes and places the soldier and zombie templates at fixed spots.
 * Templates are looked up by path at that moment, so they must be registered by then; one that is
 * not found leaves its place empty.
 */
#include "content/Lineup.h"

#include "content/Daylight.h"
#include "content/Soldiers.h"
#include "content/Zombies.h"
#include "engine/core/Resources.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/render/Models.h"
#include "engine/render/Renderer.h"
#include "game/combat/Soldier.h"

namespace Harrowmere::Content {

using namespace engine;

namespace {

GameObject& Ground(World& world, const char* name, const Vector3& pos, const Vector3& scale, const Color& c) {
    GameObject& go = world.CreateGameObject(name);
    go.transform().SetPosition(pos);
    go.transform().SetLocalScale(scale);
    go.AddComponent<MeshRenderer>(PrimitiveType::Plane, MakeColorMaterial(c, name));
    return go;
}

GameObject* Place(World& world, const std::string& path, const Vector3& pos, float yaw) {
    const std::shared_ptr<Template> tpl = Resources::LoadTemplate(path);
    return tpl ? world.Instantiate(*tpl, pos, EulerDegrees({0.0f, yaw, 0.0f})) : nullptr;
}

}  // namespace

// Three rows of three, as the squad stands on its grid, grade 1 nearest.
Vector3 Lineup::SoldierPosition(int grade) {
    // The remainder picks the column and the quotient the row: grade 5 gives i = 4, so x = 0 and z
    // = 3.5; grade 9 gives x = 1.3 and z = 5.
    const int i = grade - 1;
    return {-1.3f + (i % 3) * 1.3f, 0.0f, 2.0f + (i / 3) * 1.5f};
}

void BuildLineup(World& world) {
    Camera& cam = BuildDaylight(world);
    cam.transform().SetPosition({0.0f, 7.0f, -4.0f});
    cam.transform().SetEulerAngles({35.0f, 0.0f, 0.0f});

    // The grass lies 0.02 below the track so that the two planes do not flicker where they
    // overlap.
    Ground(world, "Grass", {0.0f, -0.02f, 20.0f}, {6.0f, 1.0f, 6.0f}, {0.35f, 0.62f, 0.3f, 1.0f});
    Ground(world, "Track", {0.0f, 0.0f, 20.0f}, {0.8f, 1.0f, 6.0f}, {0.62f, 0.6f, 0.58f, 1.0f});

    // The real templates, as the game makes them; squad members, so coloured.
    for (int grade = 1; grade <= 9; ++grade)
        if (GameObject* go = Place(world, SoldierTemplate(grade), Lineup::SoldierPosition(grade), 0.0f))
            if (Soldier* s = go->GetComponent<Soldier>()) s->SetTaken(true);
    const char* kinds[] = {"Walker", "Runner", "Brute", "Track"};
    for (int i = 0; i < 4; ++i) Place(world, ZombieTemplate(kinds[i]), {-3.0f + i * 2.0f, 0.0f, Lineup::kZombieRowZ}, 180.0f);
    Place(world, ZombieTemplate("Boss"), Lineup::kBossPosition, 180.0f);
}

void RegisterLineup(World& world) {
    if (world.SceneIndexByName(kLineupScene) >= 0) return;
    world.RegisterScene(kLineupScene, BuildLineup);
}

}  // namespace Harrowmere::Content
