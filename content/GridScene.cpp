/*
 * Registers the grid scene under its name and, when the scene is built, creates its objects in a
 * fixed order. Daylight comes first because its result is what the camera rigs are added to. The
 * ground planes, the level controller, the canvas with its sounds and income window, and finally
 * the grid follow.
 */
#include "content/GridScene.h"

#include "content/CameraRigs.h"
#include "content/Daylight.h"
#include "content/Grid.h"
#include "content/IncomeWindow.h"
#include "content/InterfaceParts.h"
#include "content/ScreenSounds.h"
#include "engine/core/World.h"
#include "engine/render/Models.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/flow/LevelController.h"
#include "game/ui/GameUI.h"
#include "kit/feedback/SoundContainer.h"
#include "kit/services/NotificationManager.h"

namespace Harrowmere::Content {

using namespace engine;

namespace {

constexpr Color kGrass{0.35f, 0.62f, 0.30f, 1.0f};
constexpr Color kTrack{0.62f, 0.60f, 0.58f, 1.0f};

void Plane(World& world, const char* name, const Vector3& at, const Vector3& scale, const Color& c) {
    GameObject& go = world.CreateGameObject(name);
    go.transform().SetPosition(at);
    go.transform().SetLocalScale(scale);
    go.AddComponent<MeshRenderer>(PrimitiveType::Plane, MakeColorMaterial(c, name));
}

void Hub(World& world) {
    ui::Canvas& canvas = Interface::BuildCanvas(world, "Canvas");
    // The container is created before GameUI, which keeps a pointer to it; both sit on the canvas
    // object, as the income window hangs below it.
    auto& sounds = canvas.gameObject().AddComponent<Oskvane::GameKit::SoundContainer>();
    sounds.SetSounds(ScreenSoundBank());
    canvas.gameObject().AddComponent<GameUI>().soundContainer = &sounds;
    BuildIncomeWindow(world, canvas.transform());
}

}  // namespace

void BuildGridScene(World& world) {
    world.CreateGameObject("NotificationManager").AddComponent<Oskvane::GameKit::NotificationManager>().id =
        "harrowmere_reminders";
    AddCameraRigs(BuildDaylight(world));
    // The grass lies 0.02 below the track, which covers its middle strip, so the two planes do not
    // flicker where they overlap.
    Plane(world, "Grass", {0.0f, -0.02f, 20.0f}, {6.0f, 1.0f, 6.0f}, kGrass);
    Plane(world, "Track", {0.0f, 0.0f, 20.0f}, {0.8f, 1.0f, 6.0f}, kTrack);
    // Before the grid: the level load removes every unit, so it must come
    // before the display builds the squad (starts run in creation order).
    world.CreateGameObject("LevelController").AddComponent<LevelController>();
    Hub(world);
    BuildGrid(world);
}

void RegisterGridScene(World& world) {
    // A negative index means the name is unknown; any other result ends the call, so registering
    // twice adds no second scene.
    if (world.SceneIndexByName(kGridScene) >= 0) return;
    world.RegisterScene(kGridScene, BuildGridScene);
}

}  // namespace Harrowmere::Content
