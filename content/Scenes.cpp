#include "content/Scenes.h"

#include <algorithm>

#include "content/Daylight.h"
#include "content/LevelScenery.h"
#include "content/RunScreen.h"
#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/flow/LevelController.h"
#include "game/level/Generator.h"
#include "game/flow/SquadFromInventory.h"

namespace Harrowmere::Content {

using namespace engine;

namespace {

// Behind and above the squad centre, looking down the track; it glides
// sideways after the centre (so steering reads as motion against the ground)
// and keeps its distance along the track exactly. Between runs the centre is
// the origin, the grid's front: the start view. Stands in for the camera rigs.
class FollowCamera : public Component {
public:
    static constexpr Vector3 kOffset{0.0f, 9.0f, -8.0f};
    static constexpr float kPitch = 38.0f;
    static constexpr float kFollow = 4.0f;  // share of the sideways gap per second

    void Awake() override {
        transform().SetPosition(kOffset);
        transform().SetEulerAngles({kPitch, 0.0f, 0.0f});
    }
    void LateUpdate() override {
        const Vector3 goal = LevelController::SoldierAveragePos() + kOffset;
        Vector3 p = transform().position();
        p.x += (goal.x - p.x) * std::clamp(Time::deltaTime() * kFollow, 0.0f, 1.0f);
        p.y = goal.y;
        p.z = goal.z;
        transform().SetPosition(p);
    }
};

}  // namespace

void BuildGameScene(World& world) {
    // 1. Light, fog and the camera.
    BuildDaylight(world).gameObject().AddComponent<FollowCamera>();
    // 2. The level: the generator, the track's end with the arena, the scenery.
    const LevelObjects level = BuildLevel(world);
    // 3. The run controller; created before the squad's builder, so that its
    //    first load and its reaction to Pre come before the squad is built.
    LevelController& controller = world.CreateGameObject("LevelController").AddComponent<LevelController>();
    controller.generator = level.generator;
    // 4. The run screen's joystick and progress bar.
    BuildRunScreen(world);
    // 5. The squad, from the saved grid (until the grid view exists).
    world.CreateGameObject("Squad").AddComponent<SquadFromInventory>();
}

}  // namespace Harrowmere::Content
