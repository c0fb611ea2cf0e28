#pragma once
// Drives the game's one camera through four authored rigs (an offset from a
// followed point, Euler angles in degrees and a vertical field of view):
// before the run, running, fighting, won. The rig in force follows the game
// state and the run's stage; the camera glides towards it in the physics
// steps, closing 4 × (unscaled frame time) of the gap per step, so a paused
// game (time scale 0, no physics steps) holds the camera where it was.
//
// The followed point trails the squad centre in height and depth at the
// same rate and takes a quarter of its sideways offset, only while running.
// Between runs the followed point is the origin, and returning to Pre cuts
// to the pre rig there at once. On the first
// level (index 0) the game rig stands in for the pre rig, since that level
// starts from the joystick with no start screen in front of it.
//
// On every level change the camera's background and the scene's fog take
// colors[level index mod count]; an empty table leaves both alone.
#include <optional>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kit/progress/GameController.h"

namespace Oskvane::GameKit {
class LevelControllerBase;
}

namespace Harrowmere {

class CameraScript : public engine::Component {
public:
    struct Rig {
        engine::Vector3 offset{0.0f};    // camera position relative to the followed point
        engine::Vector3 rotation{0.0f};  // Euler angles, degrees
        float fov = 60.0f;               // vertical, degrees

        constexpr Rig() = default;
        constexpr Rig(const engine::Vector3& offset, const engine::Vector3& rotation, float fov)
            : offset(offset), rotation(rotation), fov(fov) {}

        const engine::Vector3& Offset() const { return offset; }
        const engine::Vector3& Rotation() const { return rotation; }
        float FOV() const { return fov; }

        // Offset and fov linearly, angles along their shorter arcs; t clamped to [0, 1].
        static Rig Lerp(const Rig& a, const Rig& b, float t);
        bool operator==(const Rig&) const = default;
    };

    // Per physics step the blend closes this many times the unscaled frame
    // time of the gap, as does the height-and-depth follow.
    static constexpr float BlendRate = 4.0f;
    // Share of the squad centre's x that the camera follows while running.
    static constexpr float SideFollow = 0.25f;

    // --- authored ------------------------------------------------------------
    engine::Handle<engine::Camera> cam;
    Rig preRig;
    Rig gameRig;
    Rig fightRig;
    Rig winRig;
    std::vector<engine::Color> colors;

    // --- runtime, read ----------------------------------------------------------
    const Rig& CurrentRig() const { return currentRig; }
    const Rig& TargetRig() const { return targetRig; }
    const engine::Vector3& TargetPos() const { return targetPos; }

    // colors[levelIndex mod count], or none for an empty table.
    static std::optional<engine::Color> LevelColor(const std::vector<engine::Color>& colors, int levelIndex);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void OnGameStateChanged(Oskvane::GameKit::GameStates state);
    void OnLevelChanged(Oskvane::GameKit::LevelControllerBase* levelController);
    // The pre rig, or the game rig on the first level.
    const Rig& StartRig() const;
    const Rig& ChooseRig() const;
    void FollowSquad(float step);
    void Apply();

    engine::Vector3 targetPos{0.0f};
    Rig currentRig;
    Rig targetRig;
};

}  // namespace Harrowmere
