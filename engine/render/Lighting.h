#pragma once
// The scene's light: one directional light (the first enabled one is used),
// ambient light and fog. RenderSettings is the scene-wide part; game code
// sets its fog colour per level.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    // Shines along its object's forward axis.
    Vector3 direction() const;
    // The first enabled light on an active object of the current world, or nullptr.
    static Light* Main();
};

class RenderSettings {
public:
    static Color ambientLight() { return S().ambient; }
    static void SetAmbientLight(const Color& c) { S().ambient = c; }
    static bool fog() { return S().fog; }
    static void SetFog(bool on) { S().fog = on; }
    static Color fogColor() { return S().fogColor; }
    static void SetFogColor(const Color& c) { S().fogColor = c; }
    // Linear fog between these distances from the camera.
    static float fogStartDistance() { return S().fogStart; }
    static float fogEndDistance() { return S().fogEnd; }
    static void SetFogDistances(float start, float end);
    static void Reset() { S() = State{}; }

private:
    struct State {
        Color ambient{0.45f, 0.47f, 0.52f, 1.0f};
        bool fog = false;
        Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
        float fogStart = 20.0f;
        float fogEnd = 80.0f;
    };
    static State& S();
};

}  // namespace engine
