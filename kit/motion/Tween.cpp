/*
 * Plays one animation at a time as a blend between a captured resting state and a target. Start
 * records the resting state, Play resets to it through Stop and fixes the targets and duration,
 * and Update advances t_ and writes the channels. Since Stop and Play write the resting values
 * back, Start has to capture them first.
 */
#include "kit/motion/Tween.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Oskvane::GameKit {

using engine::Color;
using engine::Vector3;

namespace {
Color Lerp(const Color& a, const Color& b, float p) {
    return Color(a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p);
}
}  // namespace

// Returns false and leaves out untouched when there is no colour target; WriteColor picks its
// target in the same order, so the colour read at Start goes back to where it came from.
bool Tween::ReadColor(Color& out) const {
    if (const engine::ui::Graphic* g = graphic.Get()) {
        out = g->color();
        return true;
    }
    if (const engine::TextMesh* m = textMesh.Get()) {
        out = m->color;
        return true;
    }
    return false;
}

void Tween::WriteColor(const Color& c) {
    if (engine::ui::Graphic* g = graphic.Get())
        g->SetColor(c);
    else if (engine::TextMesh* m = textMesh.Get())
        m->color = c;
}

void Tween::Start() {
    const engine::Transform& tr = transform();
    startPos_ = tr.localPosition();
    startRot_ = tr.localEulerAngles();
    startScale_ = tr.localScale();
    ReadColor(startColor_);
    // Comes last because Play builds its targets from the resting values captured above.
    if (playOnAwake) Play(0);
}

void Tween::Play(int index) {
    if (index < 0 || index >= static_cast<int>(animations.size())) {
        engine::Log::Warning("Tween on '" + gameObject().name() + "': no animation " + std::to_string(index));
        return;
    }
    // Resets every channel first, so one that the previous animation moved and this one leaves off
    // does not stay displaced.
    Stop();
    targetIndex_ = index;
    const Animation& a = animations[static_cast<size_t>(index)];
    // Position and rotation targets are offsets from rest, while scale and colour are absolute: a
    // rest x of 2 with an offset of 3 ends at 5, but a targetScale of 3 ends at 3 whatever the
    // resting scale.
    targetPos_ = startPos_ + a.targetPos;
    targetRot_ = startRot_ + a.targetRot;
    targetScale_ = Vector3(1.0f) * a.targetScale;
    targetColor_ = a.targetColor;
    time_ = a.maxTime;
    isPlaying_ = true;
}

void Tween::Play(std::string_view name) {
    const int index = AnimationByName(name);
    if (index != -1) Play(index);
}

// Leaves the targets and targetIndex_ as they are, so ToEnd and targetAnimation still refer to the
// last animation started.
void Tween::Stop() {
    engine::Transform& tr = transform();
    tr.SetLocalPosition(startPos_);
    tr.SetLocalEulerAngles(startRot_);
    tr.SetLocalScale(startScale_);
    WriteColor(startColor_);
    t_ = 0.0f;
    isPlaying_ = false;
}

// Ignores the channel switches, unlike Update.
void Tween::ToEnd() {
    engine::Transform& tr = transform();
    tr.SetLocalPosition(targetPos_);
    tr.SetLocalEulerAngles(targetRot_);
    tr.SetLocalScale(targetScale_);
    WriteColor(targetColor_);
}

// A play under way blends from the new resting scale on its next frame; its target scale does not
// change.
void Tween::SetScale(const Vector3& scale) {
    startScale_ = scale;
    transform().SetLocalScale(scale);
}

// The pointer leads into the animations vector, so adding or removing records can invalidate it.
Tween::Animation* Tween::GetAnimation(std::string_view name) {
    const int index = AnimationByName(name);
    return index == -1 ? nullptr : &animations[static_cast<size_t>(index)];
}

// Where names repeat, only the first is found; the others can be played by index.
int Tween::AnimationByName(std::string_view name) const {
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i].name == name) return static_cast<int>(i);
    return -1;
}

const Tween::Animation* Tween::targetAnimation() const {
    if (targetIndex_ < 0 || targetIndex_ >= static_cast<int>(animations.size())) return nullptr;
    return &animations[static_cast<size_t>(targetIndex_)];
}

void Tween::Update() {
    // The list's own record, read every frame: switching a channel off
    // through GetAnimation while it plays stops that channel at once.
    const Animation* running = targetAnimation();
    // The record can be missing during a play if the list has shrunk below its index; the play
    // then waits without changing anything.
    if (!isPlaying_ || !running) return;
    // Checked before the step, so a pass gets one frame at or past its end: with duration 1 and
    // steps of 0.4, t_ goes 0.4, 0.8, 1.2, and the next frame resets it. A duration of zero is
    // also caught here, before the division by time_.
    if (t_ >= time_) {
        t_ = 0.0f;
        if (!loop) isPlaying_ = false;
        return;
    }
    t_ += world().time().frameDeltaTime;
    const Animation& a = *running;
    td_ = a.curve.Evaluate(t_ / time_);
    // Keeps a curve that overshoots its range from carrying a channel beyond its rest or target.
    const float p = std::clamp(td_, 0.0f, 1.0f);
    engine::Transform& tr = transform();
    // A rest x of 2 and a target of 5 give 3.5 at p 0.5.
    if (a.animatePos) tr.SetLocalPosition(startPos_ + (targetPos_ - startPos_) * p);
    if (a.animateRot) tr.SetLocalEulerAngles(startRot_ + (targetRot_ - startRot_) * p);
    if (a.animateScale) tr.SetLocalScale(startScale_ + (targetScale_ - startScale_) * p);
    if (a.animateColor) WriteColor(Lerp(startColor_, targetColor_, p));
}

}  // namespace Oskvane::GameKit
