/*
 * Attaches a CameraScript to the camera's own object and fills it with the rigs and level colours
 * that the header defines.
 */
#include "content/CameraRigs.h"

#include "engine/core/Camera.h"

namespace Harrowmere::Content {

CameraScript& AddCameraRigs(engine::Camera& cam) {
    CameraScript& script = cam.gameObject().AddComponent<CameraScript>();
    script.cam = &cam;
    script.preRig = CameraRigs::kPre;
    script.gameRig = CameraRigs::kGame;
    script.fightRig = CameraRigs::kFight;
    script.winRig = CameraRigs::kWin;
    // Replaces any colours the script already held.
    script.colors.assign(CameraRigs::kLevelColors.begin(), CameraRigs::kLevelColors.end());
    return script;
}

}  // namespace Harrowmere::Content
