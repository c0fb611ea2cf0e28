#pragma once
// Read access to the current world's clock.
namespace engine::Time {

float time();               // scaled game time (the physics time inside physics steps)
float deltaTime();          // frame time; the physics step length inside physics steps
float fixedDeltaTime();     // physics step length
float unscaledDeltaTime();  // real frame time, before clamping and scaling
float unscaledTime();
// Scaled game time since the last scene load finished (since the world began
// when no scene was loaded); never negative, also inside physics steps.
float timeSinceLevelLoad();
float timeScale();
void SetTimeScale(float scale);  // negative values are taken as 0
void SetFixedDeltaTime(float step);
long long frameCount();
bool inFixedTimeStep();

}  // namespace engine::Time
