/*
 * Registers two scenes that show the saved level without the run controller driving it. Build
 * creates the light, the camera, a disabled controller and the level's objects, then hands them to
 * a Preview component, whose Start makes the level before it places the squad. The arena scene
 * differs by one flag, which puts the squad past the track's end and, a moment later, opens the
 * gate and moves the camera.
 */
#include "content/LevelPreview.h"

#include "content/Daylight.h"
#include "content/LevelScenery.h"
#include "content/Soldiers.h"
#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/combat/Soldier.h"
#include "game/flow/LevelController.h"
#include "game/level/Gate.h"
#include "game/level/Generator.h"
#include "kit/level/LevelControllerBase.h"
#include "kit/progress/GameController.h"

namespace Harrowmere::Content {

using namespace engine;

namespace {

// Loads the saved level at its first frame, then places the squad and, for
// the arena view, the camera at the track's end with the gate open.
class Preview : public Component {
public:
    LevelObjects level;
    Handle<LevelController> controller;
    Handle<Camera> camera;
    bool arena = false;

    void Start() override {
        LoadLevel();
        PlaceSquad();
        // After the gate's own start, which begins its knocking.
        if (arena) Invoke([this] { OpenArena(); }, 0.1f);
    }

private:
    void LoadLevel() {
        const int index = Oskvane::GameKit::GameController::LevelIndex();
        if (controller) controller->LoadLevel();  // the controller's LevelData; nothing listens yet
        // Seeded with the level index before Generate, so draws from Random start from the same
        // state each time this level is shown.
        Random::InitState(index);
        level.generator->Generate(LevelData(index));
        Oskvane::GameKit::LevelControllerBase::onLevelChanged.Invoke(controller.Get());
    }
    void PlaceSquad() {
        // On a 90-unit level the arena squad stands at 92.5, half way between the helicopter
        // object at 90 and the gate at 95.
        const float z = arena ? LevelData(Oskvane::GameKit::GameController::LevelIndex()).LevelLength() + 2.5f : 0.0f;
        const int grades[] = {1, 2, 3, 3, 5};
        for (int i = 0; i < 5; ++i) {
            const std::shared_ptr<Template> tpl = Resources::LoadTemplate(SoldierTemplate(grades[i]));
            if (!tpl) continue;
            // Rows of three, 1.2 apart: soldiers 0 to 2 stand at x -1.2, 0 and 1.2, soldiers 3 and
            // 4 at -1.2 and 0 in a second row further on.
            const Vector3 at{-1.2f + (i % 3) * 1.2f, 0.0f, z + (i / 3) * 1.2f};
            if (GameObject* go = world().Instantiate(*tpl, at, IdentityRotation()))
                if (Soldier* s = go->GetComponent<Soldier>()) s->SetTaken(true);
        }
    }
    void OpenArena() {
        level.gate->OnStageChanged(true);
        // Read from the object, not from LevelData, so the camera follows wherever the helicopter
        // stands now.
        const float end = level.helicopter->transform().position().z;
        if (camera) {
            camera->transform().SetPosition({0.0f, 9.0f, end - 7.0f});
            camera->transform().SetEulerAngles({32.0f, 0.0f, 0.0f});
        }
    }
};

void Build(World& world, bool arena) {
    Camera& cam = BuildDaylight(world);
    cam.transform().SetPosition({0.0f, 9.0f, -8.0f});
    cam.transform().SetEulerAngles({32.0f, 0.0f, 0.0f});
    LevelController& controller = world.CreateGameObject("LevelController").AddComponent<LevelController>();
    controller.SetEnabled(false);  // the preview loads the level itself
    Preview& preview = world.CreateGameObject("Preview").AddComponent<Preview>();
    preview.level = BuildLevel(world);
    preview.controller = controller;
    preview.camera = cam;
    preview.arena = arena;
}

}  // namespace

// A scene whose name is already known is left as it is, so a repeated call adds nothing.
void RegisterLevelPreviews(World& world) {
    if (world.SceneIndexByName(kLevelPreviewScene) < 0) world.RegisterScene(kLevelPreviewScene, [](World& w) { Build(w, false); });
    if (world.SceneIndexByName(kArenaPreviewScene) < 0) world.RegisterScene(kArenaPreviewScene, [](World& w) { Build(w, true); });
}

}  // namespace Harrowmere::Content
