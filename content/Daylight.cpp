/*
 * Sets the shared fog and ambient light, then adds a sun and a tagged main camera to the world and
 * returns the camera.
 */
#include "content/Daylight.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/render/Lighting.h"

namespace Harrowmere::Content {

engine::Camera& BuildDaylight(engine::World& world, const Daylight& daylight) {
    using namespace engine;
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(daylight.sky);
    RenderSettings::SetFogDistances(daylight.fogStart, daylight.fogEnd);
    RenderSettings::SetAmbientLight({0.5f, 0.52f, 0.58f, 1.0f});

    GameObject& sun = world.CreateGameObject("Sun");
    sun.transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun.AddComponent<Light>().intensity = 0.8f;

    GameObject& camGo = world.CreateGameObject("Main Camera");
    camGo.SetTag("MainCamera");
    Camera& cam = camGo.AddComponent<Camera>();
    cam.SetFieldOfView(60.0f);
    // Has to equal the fog colour, or objects fully fogged at fogEnd would stand out against the
    // background.
    cam.SetBackgroundColor(daylight.sky);
    return cam;
}

}  // namespace Harrowmere::Content
