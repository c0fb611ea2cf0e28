#pragma once
// The tweening library: tweens on transforms, colours and plain values, and
// sequences of them, advanced once per frame in the routine phase (after
// routines and timers, before late updates) by the world's TweenSystem.
//
//   auto seq = engine::tween::CreateSequence();
//   seq.Append(engine::tween::Scale(transform(), 1.0f, 0.0f))
//      .Append(engine::tween::PunchScale(transform(), Vector3(0.2f), 0.3f, 4, 0.0f))
//      .Append(engine::tween::Scale(transform(), 1.0f, 0.1f));
//   ...
//   seq.Kill();  // safe at any time, also after the sequence has completed
//
// Promises:
// - A tween created before the tween phase of a frame is advanced by that
//   frame's whole time step in that phase; one created during the phase (in
//   a callback) starts in the next frame. A tween's start value is taken
//   from its target when it first advances (for a tween in a sequence: when
//   the sequence's play head first reaches it) and kept for later loops.
// - Targets are held weakly. A tween whose target has been removed is
//   killed without completing and without its OnComplete; so is a sequence
//   when any of its tweens' targets, or its SetLink object, is gone.
// - Handles are weak too: once a tween has completed or been killed its
//   handle reads inactive and every call on it does nothing.
// - Time: scaled game time by default (the frame's clamped, scaled step);
//   SetUnscaledTime() uses the real frame step, so the tween runs while the
//   time scale is 0.
// - Loops: SetLoops(n) plays n passes, -1 for ever; each pass restarts from
//   the start values. A pass of length 0 plays once per frame. At most 100
//   passes are played in one frame; time beyond that is dropped.
// - A tween placed in a sequence plays once, on the sequence's time; its
//   own loops and time mode are not used, and calls on its handle that
//   control playback (Kill, Pause...) do nothing: control the sequence.
// - Shake randomness comes from an engine::Rng owned by the tween and seeded
//   from a per-world counter, never from the global generator, so a seeded
//   level's draws are left untouched and runs reproduce exactly.
//
// Punch (PunchScale, PunchPosition), with u the eased progress 0..1, P the
// punch vector, V = max(vibrato, 1) and e the elasticity in [0, 1]:
//     s(u) = sin(2 * pi * V * u)
//     offset(u) = P * (1 - u) * (s >= 0 ? s : e * s)
// V is the number of oscillations over the whole punch; an elasticity of 0
// never swings past the start value, 1 swings as far back as forward. The
// offset is 0 at u = 0 and at u = 1, so a punch ends exactly at its start.
//
// Shake (ShakePosition), with S the strength per axis, N = max(vibrato, 1)
// segments and R the randomness in degrees (clamped to [0, 180]): waypoints
// w0 = 0, wN = 0 and for 0 < i < N
//     wi = S * d_i * (fadeOut ? (N - i) / N : 1)
// where d_1 is a random unit direction and d_(i+1) is -d_i turned by a
// random angle of at most R degrees about a random axis perpendicular to it.
// The offset at progress u is the straight-line blend between the two
// waypoints around u * N; with snapping each coordinate of the resulting
// position is rounded to a whole number. The shake ends at its start value.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace engine {
class Transform;
}

namespace engine::tween {

namespace detail {
struct Node;
struct Access;
}  // namespace detail

class TweenSystem;

// Settings and control shared by tweens and sequences. `Self` is the handle
// type, so that chained setters keep it.
template <class Self>
class TweenControl {
public:
    // Easing curve of the tween (on a sequence: of nothing; its tweens keep their own).
    Self& SetEase(Ease ease);
    // Number of passes; -1 for ever. Default 1.
    Self& SetLoops(int loops);
    // Advance with the real frame step instead of scaled game time.
    Self& SetUnscaledTime(bool unscaled = true);
    // Runs once when the last pass ends (or on Kill(true)); never on a plain kill.
    Self& OnComplete(std::function<void()> fn);
    // Kills the tween silently once `owner` has been removed; use it when
    // callbacks capture a component.
    Self& SetLink(const Object& owner);

    // Stops the tween. With `complete` it first jumps to the end of the
    // current pass (tweens to their end values, the sequence's callbacks that
    // lie ahead in the pass run in order) and runs OnComplete.
    void Kill(bool complete = false);
    // Kill(true).
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    // Running or paused; false once completed or killed (or for a none handle).
    bool IsActive() const;
    bool IsPlaying() const;
    // Position in the current pass, length of one pass, passes done.
    float Elapsed() const;
    float Duration() const;
    int CompletedLoops() const;

protected:
    friend struct detail::Access;
    TweenControl() = default;
    std::weak_ptr<detail::Node> node_;

private:
    Self& self() { return static_cast<Self&>(*this); }
};

// A handle to a single tween. A none handle (default) does nothing.
class Tween : public TweenControl<Tween> {
public:
    Tween() = default;

private:
    friend struct detail::Access;
};

// A handle to a sequence: tweens, intervals and callbacks placed on one time
// line. Adding to a sequence that has started to play, or adding a tween
// that is already playing by itself or inside another sequence, is refused
// with a warning in the log and leaves both as they are.
class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;

    // After everything so far.
    Sequence& Append(const Tween& t);
    // At the start time of the last appended (or prepended) element.
    Sequence& Join(const Tween& t);
    // At time 0; everything already there moves later by its length.
    Sequence& Prepend(const Tween& t);
    // At a given time; the sequence grows to fit it.
    Sequence& Insert(float atTime, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

private:
    friend struct detail::Access;
    Sequence& Place(const Tween& t, int where, float atTime);
};

// --- transform tweens (the tween belongs to the target's world) -----------
// Absolute destinations: world position, local position, or one local axis.
Tween Move(Transform& target, const Vector3& to, float duration);
Tween MoveX(Transform& target, float to, float duration);
Tween MoveY(Transform& target, float to, float duration);
Tween MoveZ(Transform& target, float to, float duration);
Tween LocalMove(Transform& target, const Vector3& to, float duration);
Tween LocalMoveX(Transform& target, float to, float duration);
Tween LocalMoveY(Transform& target, float to, float duration);
Tween LocalMoveZ(Transform& target, float to, float duration);
// Local scale to a value (uniform with a float).
Tween Scale(Transform& target, const Vector3& to, float duration);
Tween Scale(Transform& target, float to, float duration);
// Damped oscillations around the start value (formulas above).
Tween PunchScale(Transform& target, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchPosition(Transform& target, const Vector3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween ShakePosition(Transform& target, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform& target, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

// --- colour tweens --------------------------------------------------------
// The generic form: `owner` is the target's liveness, `get` reads the colour
// at start, `set` writes every step. `alphaOnly` leaves red, green and blue
// as they are at each step.
Tween ColorTween(const Component& owner, std::function<Color()> get, std::function<void(const Color&)> set,
                 const Color& to, bool alphaOnly, float duration);

// Any component with `Color color() const` and `void SetColor(Color)` (an
// interface graphic, a text mesh...): its opacity, or its whole colour.
template <class T>
Tween Fade(T& target, float alpha, float duration) {
    Handle<T> h(target);
    return ColorTween(
        target, [h] { return h ? h->color() : Color(); },
        [h](const Color& c) {
            if (h) h->SetColor(c);
        },
        Color(0.0f, 0.0f, 0.0f, alpha), true, duration);
}
template <class T>
Tween ColorTo(T& target, const Color& to, float duration) {
    Handle<T> h(target);
    return ColorTween(
        target, [h] { return h ? h->color() : Color(); },
        [h](const Color& c) {
            if (h) h->SetColor(c);
        },
        to, false, duration);
}

// --- value tweens ---------------------------------------------------------
// `setter` receives the eased value each step, ending with `to`. No target:
// link one with SetLink when the setter captures an object. They belong to
// the current world.
Tween To(std::function<void(float)> setter, float from, float to, float duration);
Tween To(std::function<void(const Vector3&)> setter, const Vector3& from, const Vector3& to, float duration);

// --- sequences ------------------------------------------------------------
Sequence CreateSequence(World& world);
Sequence CreateSequence();  // in the current world

// Kills every tween and sequence whose target (or link) is `target`.
int KillTweensOf(const Object& target, bool complete = false);

// Owns and advances the world's tweens.
class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    void OnAfterRoutines() override;
    // One step of every running tween: scaled tweens by `scaledStep`,
    // unscaled ones by `unscaledStep`. The frame calls it.
    void Advance(float scaledStep, float unscaledStep);

    int ActiveCount() const;
    void KillAll(bool complete = false);
    int KillTweensOf(const Object& target, bool complete = false);

    // Internal: registration of new tweens, and the shake seeds.
    void Add(std::shared_ptr<detail::Node> node);
    int NextSeed() { return 0x5EED + seedCounter_++; }

private:
    void DropFinished();
    int KillWhere(const std::function<bool(const detail::Node&)>& match, bool complete);

    World& world_;
    std::vector<std::shared_ptr<detail::Node>> running_;
    std::vector<std::shared_ptr<detail::Node>> added_;  // created during Advance
    bool advancing_ = false;
    int seedCounter_ = 0;
};

}  // namespace engine::tween
