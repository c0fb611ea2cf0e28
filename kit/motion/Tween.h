#pragma once
// The kit's own small animation component: named animations that move, turn,
// scale and recolour the object from its resting state towards a target
// over a set time along a curve. Started by authored events through
// Play(name) / Play(index), or by itself when it starts (playOnAwake).
// Independent of engine/tween.
//
// Each frame while playing: when the elapsed time `t` has reached the
// duration, `t` returns to 0 and, unless `loop`, the play ends; nothing is
// applied in that frame. Otherwise `t` grows by the frame's time step,
// `td` = curve(t / duration) (past the last key on a pass's last frame the
// curve's own wrap mode applies), and each switched-on channel is set to
// rest + (target - rest) * clamp(td, 0, 1); rotation interpolates the Euler
// angles component by component, never along the shorter arc. A looping
// animation so restarts from the resting state after each pass. Targets and
// duration are taken when a play starts; its channel switches and curve are
// read from the list's own record every frame, so switching a channel off
// (GetAnimation(...)->SetAnimatePos(false)) stops it mid-play.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "kit/motion/AnimationCurve.h"

namespace Oskvane::GameKit {

class Tween : public engine::Component {
public:
    // One named animation (authored; the defaults are those of a new record).
    struct Animation {
        std::string name;
        bool animatePos = true;
        engine::Vector3 targetPos{0.0f};  // offset added to the resting local position
        bool animateRot = true;
        engine::Vector3 targetRot{0.0f};  // degrees, offset added to the resting Euler angles
        bool animateScale = true;
        float targetScale = 1.0f;  // absolute, the same on all three axes
        bool animateColor = true;
        engine::Color targetColor{1.0f, 1.0f, 1.0f, 1.0f};  // absolute
        float maxTime = 1.0f;
        AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

        const std::string& Name() const { return name; }
        const AnimationCurve& Curve() const { return curve; }
        bool AnimatePos() const { return animatePos; }
        void SetAnimatePos(bool v) { animatePos = v; }
        const engine::Vector3& TargetPos() const { return targetPos; }
        void SetTargetPos(const engine::Vector3& v) { targetPos = v; }
        bool AnimateRot() const { return animateRot; }
        void SetAnimateRot(bool v) { animateRot = v; }
        const engine::Vector3& TargetRot() const { return targetRot; }
        void SetTargetRot(const engine::Vector3& v) { targetRot = v; }
        bool AnimateScale() const { return animateScale; }
        void SetAnimateScale(bool v) { animateScale = v; }
        float TargetScale() const { return targetScale; }
        void SetTargetScale(float v) { targetScale = v; }
        bool AnimateColot() const { return animateColor; }  // the colour switch
        void SetAnimateColot(bool v) { animateColor = v; }
        const engine::Color& TargetColor() const { return targetColor; }
        void SetTargetColor(const engine::Color& v) { targetColor = v; }
        float MaxTime() const { return maxTime; }
        void SetMaxTime(float v) { maxTime = v; }
    };

    // --- authored ---
    engine::Handle<engine::ui::Graphic> graphic;  // "Main": the preferred colour target
    engine::Handle<engine::TextMesh> textMesh;    // colour target when there is no graphic
    bool playOnAwake = false;
    bool loop = false;
    std::vector<Animation> animations;

    // Starts animation `index` from the resting state. An index outside the
    // list is refused with a warning and changes nothing.
    void Play(int index);
    // Starts the first animation named `name`; nothing when there is none.
    void Play(std::string_view name);
    // Back to the resting state on every channel, and idle.
    void Stop();
    // Jumps every channel to the running (or last started) animation's end
    // state; a running animation goes on from its elapsed time next frame.
    void ToEnd();
    // A new resting scale, applied at once.
    void SetScale(const engine::Vector3& scale);
    Animation* GetAnimation(std::string_view name);
    int AnimationByName(std::string_view name) const;

    bool isPlaying() const { return isPlaying_; }
    // Runtime state, readable for tools and tests.
    const engine::Vector3& startPos() const { return startPos_; }
    const engine::Vector3& startRot() const { return startRot_; }
    const engine::Vector3& startScale() const { return startScale_; }
    const engine::Color& startColor() const { return startColor_; }
    const engine::Vector3& targetPos() const { return targetPos_; }
    const engine::Vector3& targetRot() const { return targetRot_; }
    const engine::Vector3& targetScale() const { return targetScale_; }
    const engine::Color& targetColor() const { return targetColor_; }
    float time() const { return time_; }
    // The running (or last started) animation: the list's own record, so
    // edits to it (GetAnimation, the Set... properties) reach the play under
    // way. nullptr before any Play, or once the list no longer holds its index.
    const Animation* targetAnimation() const;
    float t() const { return t_; }
    float td() const { return td_; }

    void Start() override;
    void Update() override;

private:
    // The colour target: the graphic if set, else the text mesh, else none.
    bool ReadColor(engine::Color& out) const;
    void WriteColor(const engine::Color& c);

    bool isPlaying_ = false;
    // Resting values stay all zero until the component starts.
    engine::Vector3 startPos_{0.0f}, startRot_{0.0f}, startScale_{0.0f};
    engine::Color startColor_{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 targetPos_{0.0f}, targetRot_{0.0f}, targetScale_{0.0f};
    engine::Color targetColor_{0.0f, 0.0f, 0.0f, 0.0f};
    float time_ = 0.0f;
    int targetIndex_ = -1;  // in `animations`
    float t_ = 0.0f;
    float td_ = 0.0f;
};

}  // namespace Oskvane::GameKit
