/*
 * Runs tweens and sequences as nodes that a world's TweenSystem owns and steps. A factory builds a
 * node, adds it to the system and returns a handle that refers to it weakly, so calls on a handle
 * whose node is gone do nothing. TweenSystem::Advance steps the top-level nodes; Node::Advance
 * deals with loops and completion and calls Seek, which eases and applies a single tween or passes
 * the time on to a sequence's children. User callbacks run in the middle of all this and may kill
 * or create tweens, so state is checked again after them. A sequence must be filled before its
 * first step.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenNodes.h"

namespace engine::tween {

namespace detail {

// Wraps a node in a handle and gets it back out, for the code here that is not a member of the
// handle classes.
struct Access {
    static Tween MakeTween(const std::shared_ptr<Node>& n) {
        Tween t;
        t.node_ = n;
        return t;
    }
    static Sequence MakeSequence(const std::shared_ptr<Node>& n) {
        Sequence s;
        s.node_ = n;
        return s;
    }
    template <class H>
    static std::shared_ptr<Node> NodeOf(const H& h) {
        // Null once the system, and any sequence holding the node, have let go of it.
        return h.node_.lock();
    }
};

namespace {
// Bounds the work of one step: a 0.001 s endless loop given a 1 s step would need 1000 passes, but
// stops after 100 and drops the rest of the step.
constexpr int kMaxPassesPerStep = 100;
constexpr float kTwoPi = 6.28318530717959f;
}  // namespace

// --- Node ------------------------------------------------------------------

bool Node::Alive() const {
    // Every linked object must be alive as well as the target; one dead link is enough to end the
    // node.
    for (const auto& l : links)
        if (!l->alive) return false;
    return TargetAlive();
}

bool Node::LinkedTo(const Lifeline* line) const {
    for (const auto& l : links)
        if (l.get() == line) return true;
    return false;
}

void Node::Finish(bool runOnComplete) {
    // Set before the callback runs, so a callback that kills its own tween comes back here and
    // returns at once.
    if (finished) return;
    finished = true;
    if (runOnComplete && onComplete) {
        // Moved into a local so that the function being run survives even if it sets a new
        // onComplete on its own handle.
        const auto fn = std::move(onComplete);
        onComplete = nullptr;
        fn();
    }
}

// Plays the step across as many passes as it covers. With length 1, position 0.8, loops 3 and a
// step of 0.5, the first pass ends with 0.3 left over, the node rewinds, and the second pass stops
// at 0.3. A negative step counts as 0.
void Node::Advance(float step) {
    if (finished) return;
    // Comes before the pause check, so a paused node whose target has died is still removed;
    // onComplete does not run.
    if (!Alive()) {
        Finish(false);
        return;
    }
    if (paused) return;
    // From here on a sequence refuses changes and a tween can no longer be placed in one, even if
    // this step is 0.
    begun = true;
    const float length = std::max(Length(), 0.0f);
    float remaining = std::max(step, 0.0f);
    for (int passes = 0;;) {
        // Landing exactly on the end counts as reaching it, so a node of length 0 finishes a pass
        // even on a step of 0.
        const bool reachesEnd = remaining >= length - position;
        const float from = position;
        const float to = reachesEnd ? length : position + remaining;
        remaining = reachesEnd ? remaining - (length - position) : 0.0f;
        // Cleared before Seek, so only the first Seek of a pass includes callbacks that sit
        // exactly at its start.
        const bool fresh = passFresh;
        passFresh = false;
        position = to;
        Seek(from, to, fresh);
        if (finished) return;  // a callback killed it
        if (!Alive()) {        // a callback removed a target at once
            Finish(false);
            return;
        }
        if (!reachesEnd) return;
        ++completedLoops;
        // Negative loops go on for ever; 0 and 1 both mean a single pass.
        if (loops >= 0 && completedLoops >= loops) {
            Finish(true);
            return;
        }
        Rewind();
        position = 0.0f;
        passFresh = true;
        // A zero-length endless loop uses up no time, so it gets one pass per step instead of
        // spinning here.
        if (++passes >= kMaxPassesPerStep || length <= 0.0f) return;
    }
}

// Jumps to the end of the current pass and finishes there, whatever loops remain, so an endless
// tween completes too. A pause does not hold it back, and a dead target ends it without
// onComplete.
void Node::CompleteNow() {
    if (finished) return;
    if (!Alive()) {
        Finish(false);
        return;
    }
    begun = true;
    const float length = std::max(Length(), 0.0f);
    const float from = position;
    const bool fresh = passFresh;
    passFresh = false;
    position = length;
    Seek(from, length, fresh);
    // A callback run by Seek may have killed the node already; going on would count a loop that
    // was cut short.
    if (finished) return;
    ++completedLoops;
    Finish(true);
}

// --- Tweener -----------------------------------------------------------------

void Tweener::ApplyAtTime(float t) {
    // The start value is read on first use, not at creation, so a tween later in a sequence starts
    // from where the earlier ones left the target. It is read once: later loops replay from the
    // same value.
    if (!started) {
        Capture();
        started = true;
    }
    // A zero duration goes straight to the end value.
    const float u = duration > 0.0f ? t / duration : 1.0f;
    Apply(Evaluate(ease, u));
}

void Tweener::Seek(float /*from*/, float to, bool /*fresh*/) { ApplyAtTime(to); }

void Tweener::Rewind() {
    // A tween that never started has captured no start value to go back to.
    if (started) Apply(0.0f);
}

// --- SequenceNode --------------------------------------------------------------

void SequenceNode::Seek(float from, float to, bool fresh) {
    // Elements are visited in list order, not sorted by start time. The node is marked begun
    // before Seek, and OpenSequence then refuses edits, so a callback cannot grow this list under
    // the loop.
    for (Element& e : elements) {
        if (e.callback) {
            // Callbacks fire in the span after from up to and including to; a fresh pass includes
            // from as well. One at 1.0 runs in the step that ends at 1.0 and not again in the step
            // that starts there, while one at 0 still runs.
            const bool reached = fresh ? e.start >= from : e.start > from;
            if (reached && e.start <= to) {
                e.callback();
                if (finished) return;
            }
            continue;
        }
        // A finished child is left alone until Rewind; applying it again would overwrite what
        // later elements do to the same target.
        if (e.done || e.start > to) continue;
        Tweener& tw = *e.tween;
        const float local = to - e.start;
        // The child is driven by time and duration only, so its own loops, pause and unscaled
        // settings play no part inside a sequence.
        tw.ApplyAtTime(std::min(local, tw.duration));
        if (local >= tw.duration) {
            e.done = true;
            // Called directly and not through Finish, so the child stays usable and its callback
            // runs again on each loop of the sequence.
            if (tw.onComplete) tw.onComplete();
            if (finished) return;
        }
    }
}

void SequenceNode::Rewind() {
    // Latest first, so that the earliest tween on a target sets its start value last.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->tween) it->tween->Rewind();
        // Only tweens use this flag; callbacks fire again because the position starts over.
        it->done = false;
    }
}

// One dead child ends the whole sequence, not just its own part. Callback elements have nothing to
// check.
bool SequenceNode::TargetAlive() const {
    for (const Element& e : elements)
        if (e.tween && !e.tween->Alive()) return false;
    return true;
}

// A match on any child counts for the whole sequence, so killing the tweens of one object also
// stops the children that move others.
bool SequenceNode::Targets(const Lifeline* line) const {
    if (LinkedTo(line)) return true;
    for (const Element& e : elements)
        if (e.tween && e.tween->Targets(line)) return true;
    return false;
}

void SequenceNode::Place(float start, Element e, bool prepend) {
    const float len = e.tween ? std::max(e.tween->duration, 0.0f) : 0.0f;
    if (prepend) {
        for (Element& other : elements) other.start += len;
        length += len;
        e.start = 0.0f;
        // The prepended tween becomes the one that a following Join lines up with.
        lastStart = 0.0f;
        elements.insert(elements.begin(), std::move(e));
        return;
    }
    // A negative time is moved to 0. Length grows only when the element ends later: 0.5 s placed
    // at 1 in a sequence of length 2 leaves it at 2.
    e.start = std::max(start, 0.0f);
    length = std::max(length, e.start + len);
    elements.push_back(std::move(e));
}

namespace {

// --- concrete tweens -----------------------------------------------------------

struct TransformTweener : Tweener {
    // A handle instead of a Transform reference, so that tr() can report a destroyed object as
    // null; Capture and Apply ask it anew each time.
    Handle<GameObject> object;
    explicit TransformTweener(Transform& t) : object(&t.gameObject()) { target = t.gameObject().GetLifeline(); }
    Transform* tr() const {
        GameObject* go = object.Get();
        return go ? &go->transform() : nullptr;
    }
};

// Moves along the chosen axes, in world or local space; Read and the setter in Apply must use the
// same space.
struct MoveTweener : TransformTweener {
    bool worldSpace;
    int axes;  // bit 0: x, 1: y, 2: z
    Vector3 from{0.0f}, to;
    MoveTweener(Transform& t, bool world, int axisMask, const Vector3& dest)
        : TransformTweener(t), worldSpace(world), axes(axisMask), to(dest) {}
    Vector3 Read(const Transform& t) const { return worldSpace ? t.position() : t.localPosition(); }
    void Capture() override {
        if (Transform* t = tr()) from = Read(*t);
    }
    void Apply(float u) override {
        Transform* t = tr();
        if (!t) return;
        const Vector3 p = from + (to - from) * u;
        // With a partial mask the other axes are read from the present position, so a MoveX and a
        // MoveY can run on one object together. Mask 7 replaces all three and needs no read.
        Vector3 out = axes == 7 ? p : Read(*t);
        for (int i = 0; i < 3; ++i)
            if (axes & (1 << i)) out[i] = p[i];
        if (worldSpace)
            t->SetPosition(out);
        else
            t->SetLocalPosition(out);
    }
};

struct ScaleTweener : TransformTweener {
    Vector3 from{1.0f}, to;
    ScaleTweener(Transform& t, const Vector3& dest) : TransformTweener(t), to(dest) {}
    void Capture() override {
        if (Transform* t = tr()) from = t->localScale();
    }
    void Apply(float u) override {
        if (Transform* t = tr()) t->SetLocalScale(from + (to - from) * u);
    }
};

// Swings the scale or local position around its start value and dies away to it. Vibrato is the
// number of full swings, at least 1; elasticity, kept within 0 to 1, is the share of the backward
// swing that remains.
struct PunchTweener : TransformTweener {
    bool scale;
    Vector3 punch;
    float vibrato;
    float elasticity;
    Vector3 start{0.0f};
    PunchTweener(Transform& t, bool onScale, const Vector3& p, int vib, float elastic)
        : TransformTweener(t),
          scale(onScale),
          punch(p),
          vibrato(static_cast<float>(std::max(vib, 1))),
          elasticity(std::clamp(elastic, 0.0f, 1.0f)) {}
    void Capture() override {
        if (Transform* t = tr()) start = scale ? t->localScale() : t->localPosition();
    }
    void Apply(float u) override {
        Transform* t = tr();
        if (!t) return;
        const float s = portable::Sin(kTwoPi * vibrato * u);
        // With vibrato 1, u = 0.25 gives 0.75 of the punch and u = 0.75 gives -0.25 times
        // elasticity. At u = 1 the first factor is 0, so the target ends on its start value.
        const Vector3 v = start + punch * ((1.0f - u) * (s >= 0.0f ? s : elasticity * s));
        if (scale)
            t->SetLocalScale(v);
        else
            t->SetLocalPosition(v);
    }
};

// Moves the local position along a path of offsets worked out in the constructor, so each loop
// replays the same shake.
struct ShakeTweener : TransformTweener {
    std::vector<Vector3> points;  // waypoints of the offset, first and last 0
    bool snapping;
    Vector3 start{0.0f};
    ShakeTweener(Transform& t, const Vector3& strength, int vibrato, float randomness, bool snap, bool fadeOut,
                 int seed)
        : TransformTweener(t), snapping(snap) {
        Rng rng(seed);
        // n segments need n + 1 points. The loop below leaves both ends at zero, so vibrato 1
        // gives no movement.
        const int n = std::max(vibrato, 1);
        const float maxTurn = glm::radians(std::clamp(randomness, 0.0f, 180.0f));
        points.assign(static_cast<size_t>(n) + 1, Vector3(0.0f));
        Vector3 dir = rng.onUnitSphere();
        for (int i = 1; i < n; ++i) {
            // With 10 segments the offsets fade from 0.9 at point 1 to 0.1 at point 9.
            const float fade = fadeOut ? static_cast<float>(n - i) / static_cast<float>(n) : 1.0f;
            points[static_cast<size_t>(i)] = strength * dir * fade;
            // The next offset points the opposite way, turned by up to maxTurn either side;
            // randomness 0 gives a plain back and forth along one line.
            dir = Turn(-dir, rng.Range(-maxTurn, maxTurn), rng.onUnitSphere());
        }
    }
    static Vector3 Turn(const Vector3& d, float angle, const Vector3& random) {
        Vector3 axis = glm::cross(d, random);
        // A random vector almost parallel to d gives a cross product too short to normalise, so a
        // fixed axis is used: kRight, or kUp when d already lies mostly along x.
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(d, std::abs(d.x) < 0.9f ? kRight : kUp);
        return glm::normalize(portable::AngleAxis(angle, glm::normalize(axis)) * d);
    }
    void Capture() override {
        if (Transform* t = tr()) start = t->localPosition();
    }
    void Apply(float u) override {
        Transform* t = tr();
        if (!t) return;
        const int n = static_cast<int>(points.size()) - 1;
        // With 10 segments, u = 0.25 gives 2.5: halfway between points 2 and 3. The clamp matters
        // because Back and Elastic eases leave 0 to 1 and would index outside the points.
        const float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(n);
        // Puts the exact start position back, and keeps the read of point i + 1 below within the
        // vector.
        if (x >= static_cast<float>(n)) {
            t->SetLocalPosition(start);
            return;
        }
        const int i = static_cast<int>(x);
        const float f = x - static_cast<float>(i);
        Vector3 p = start + glm::mix(points[static_cast<size_t>(i)], points[static_cast<size_t>(i) + 1], f);
        // Rounds the whole position, start included, and not just the offset; the end of the shake
        // returns to the unrounded start.
        if (snapping) p = glm::round(p);
        t->SetLocalPosition(p);
    }
};

// Fades a colour through a getter and a setter, so it needs no knowledge of the component that
// holds it.
struct ColorTweener : Tweener {
    std::function<Color()> get;
    std::function<void(const Color&)> set;
    Color from, to;
    bool alphaOnly;
    void Capture() override { from = get(); }
    void Apply(float u) override {
        // In alpha-only mode the present red, green and blue are read back each time, so other
        // code may change them during the fade. Otherwise the 0 alpha is a placeholder that the
        // next statement replaces.
        Color c = alphaOnly ? get() : Color(from.r + (to.r - from.r) * u, from.g + (to.g - from.g) * u,
                                            from.b + (to.b - from.b) * u, 0.0f);
        c.a = from.a + (to.a - from.a) * u;
        set(c);
    }
};

// Feeds a blended value to a setter. Its start is given by the caller, so there is nothing to
// capture.
template <class V>
struct ValueTweener : Tweener {
    std::function<void(const V&)> setter;
    V from, to;
    void Apply(float u) override { setter(from + (to - from) * u); }
};

// The last step of each single-tween factory: negative durations become 0, the system takes
// ownership, and the caller gets a handle that does not keep the node alive.
Tween Register(World& world, std::shared_ptr<Tweener> node, float duration) {
    node->duration = std::max(duration, 0.0f);
    world.GetSystem<TweenSystem>().Add(node);
    return Access::MakeTween(node);
}

Tween MakeMove(Transform& t, bool world, int axes, const Vector3& to, float duration) {
    return Register(t.gameObject().world(), std::make_shared<MoveTweener>(t, world, axes, to), duration);
}

}  // namespace
}  // namespace detail

using detail::Access;

// --- handles -------------------------------------------------------------------

template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease) {
    // The ease is used in Tweener::ApplyAtTime; SequenceNode::Seek does not read it, so a
    // sequence's children keep their own curves.
    if (auto n = node_.lock()) n->ease = ease;
    return self();
}
template <class Self>
Self& TweenControl<Self>::SetLoops(int loops) {
    // Any negative count is stored as -1, meaning endless.
    if (auto n = node_.lock()) n->loops = loops < 0 ? -1 : loops;
    return self();
}
template <class Self>
Self& TweenControl<Self>::SetUnscaledTime(bool unscaled) {
    if (auto n = node_.lock()) n->unscaled = unscaled;
    return self();
}
template <class Self>
Self& TweenControl<Self>::OnComplete(std::function<void()> fn) {
    // There is one callback per node, so a second call replaces the first.
    if (auto n = node_.lock()) n->onComplete = std::move(fn);
    return self();
}
template <class Self>
Self& TweenControl<Self>::SetLink(const Object& owner) {
    // Links add up, and the first owner to die ends the node without running onComplete.
    if (auto n = node_.lock()) n->links.push_back(owner.GetLifeline());
    return self();
}
template <class Self>
void TweenControl<Self>::Kill(bool complete) {
    auto n = node_.lock();
    // A tween inside a sequence is controlled by that sequence, so its own handle cannot kill it;
    // Pause and Play ignore it in the same way.
    if (!n || n->nested || n->finished) return;
    if (complete)
        n->CompleteNow();
    else
        n->Finish(false);
}
template <class Self>
void TweenControl<Self>::Pause() {
    if (auto n = node_.lock(); n && !n->nested) n->paused = true;
}
template <class Self>
void TweenControl<Self>::Play() {
    if (auto n = node_.lock(); n && !n->nested) n->paused = false;
}
template <class Self>
bool TweenControl<Self>::IsActive() const {
    auto n = node_.lock();
    // A paused tween still counts as active; IsPlaying is the one that leaves it out.
    return n && !n->finished;
}
template <class Self>
bool TweenControl<Self>::IsPlaying() const {
    auto n = node_.lock();
    return n && !n->finished && !n->paused;
}
template <class Self>
float TweenControl<Self>::Elapsed() const {
    auto n = node_.lock();
    // Time within the current pass, which goes back to 0 on each loop.
    return n ? n->position : 0.0f;
}
template <class Self>
float TweenControl<Self>::Duration() const {
    auto n = node_.lock();
    // The length of one pass, loops not counted.
    return n ? n->Length() : 0.0f;
}
template <class Self>
int TweenControl<Self>::CompletedLoops() const {
    auto n = node_.lock();
    return n ? n->completedLoops : 0;
}

// The member templates are defined in this source file, so other files can link only to the handle
// types instantiated here; a new one needs its own line.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

// --- sequences -----------------------------------------------------------------

namespace {
enum Where { kAppend, kJoin, kPrepend, kInsert };

// Gives the sequence only while it may still be edited. A dead or finished one is refused
// silently, one that has begun with a warning.
detail::SequenceNode* OpenSequence(const std::shared_ptr<detail::Node>& n) {
    auto* seq = dynamic_cast<detail::SequenceNode*>(n.get());
    if (!seq || seq->finished) return nullptr;
    if (seq->begun) {
        Log::Warning("Tween: a sequence cannot change once it has started to play");
        return nullptr;
    }
    return seq;
}
}  // namespace

// Moves a tween into the sequence at the place asked for. Each refusal comes before any change, so
// the sequence and the tween stay as they were.
Sequence& Sequence::Place(const Tween& t, int where, float atTime) {
    detail::SequenceNode* seq = OpenSequence(node_.lock());
    if (!seq) return *this;
    // The cast fails for a dead handle and for a node that is not a single tween.
    auto child = std::dynamic_pointer_cast<detail::Tweener>(Access::NodeOf(t));
    if (!child) {
        Log::Warning("Tween: only a live single tween can be placed in a sequence");
        return *this;
    }
    if (child->nested || child->begun || child->finished) {
        Log::Warning("Tween: a tween that is already playing cannot be placed in a sequence");
        return *this;
    }
    // Makes the system skip the tween and drop it at its next cleanup; the element's shared
    // pointer then keeps it alive.
    child->nested = true;
    detail::SequenceNode::Element e;
    e.tween = child;
    switch (where) {
        case kAppend:
            // Recorded before Place raises the length: after appending 1 s and then 2 s, a Join
            // starts at 1, together with the second tween.
            seq->lastStart = seq->length;
            seq->Place(seq->length, std::move(e), false);
            break;
        case kJoin: seq->Place(seq->lastStart, std::move(e), false); break;
        case kPrepend: seq->Place(0.0f, std::move(e), true); break;
        default: seq->Place(atTime, std::move(e), false); break;
    }
    return *this;
}

Sequence& Sequence::Append(const Tween& t) { return Place(t, kAppend, 0.0f); }
Sequence& Sequence::Join(const Tween& t) { return Place(t, kJoin, 0.0f); }
Sequence& Sequence::Prepend(const Tween& t) { return Place(t, kPrepend, 0.0f); }
Sequence& Sequence::Insert(float atTime, const Tween& t) { return Place(t, kInsert, atTime); }

Sequence& Sequence::AppendInterval(float seconds) {
    // Only the length grows. lastStart stays, so a Join after the gap still lines up with the last
    // appended tween.
    if (detail::SequenceNode* seq = OpenSequence(node_.lock())) seq->length += std::max(seconds, 0.0f);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (detail::SequenceNode* seq = OpenSequence(node_.lock())) {
        const float s = std::max(seconds, 0.0f);
        // Elements, length and lastStart all shift by the same amount, so a later Join keeps its
        // partner.
        for (auto& e : seq->elements) e.start += s;
        seq->length += s;
        seq->lastStart += s;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // An empty function is ignored; Seek would otherwise take the element for a tween and follow a
    // null pointer.
    if (detail::SequenceNode* seq = OpenSequence(node_.lock()); seq && fn) {
        detail::SequenceNode::Element e;
        e.callback = std::move(fn);
        seq->Place(seq->length, std::move(e), false);
    }
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    if (detail::SequenceNode* seq = OpenSequence(node_.lock()); seq && fn) {
        detail::SequenceNode::Element e;
        e.callback = std::move(fn);
        e.start = 0.0f;
        // Inserted directly, because the prepend branch of Place would reset lastStart to 0.
        // Nothing needs shifting, as a callback takes no time, and being first in the list it runs
        // before other elements at 0.
        seq->elements.insert(seq->elements.begin(), std::move(e));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (detail::SequenceNode* seq = OpenSequence(node_.lock()); seq && fn) {
        detail::SequenceNode::Element e;
        e.callback = std::move(fn);
        // A time past the end lengthens the sequence: 3 in a sequence of length 2 makes it 3.
        seq->Place(atTime, std::move(e), false);
    }
    return *this;
}

// The sequence is registered at once and needs no start call, so fill it before the system's next
// step: left empty, it has no length and completes on that step.
Sequence CreateSequence(World& world) {
    auto node = std::make_shared<detail::SequenceNode>();
    world.GetSystem<TweenSystem>().Add(node);
    return Access::MakeSequence(node);
}

Sequence CreateSequence() { return CreateSequence(World::Current()); }

// --- factories -------------------------------------------------------------------

Tween Move(Transform& t, const Vector3& to, float d) { return detail::MakeMove(t, true, 7, to, d); }
// The mask picks the axis (1 for x, 2 for y, 4 for z), so the zeros in the other components are
// never applied.
Tween MoveX(Transform& t, float to, float d) { return detail::MakeMove(t, true, 1, Vector3(to, 0, 0), d); }
Tween MoveY(Transform& t, float to, float d) { return detail::MakeMove(t, true, 2, Vector3(0, to, 0), d); }
Tween MoveZ(Transform& t, float to, float d) { return detail::MakeMove(t, true, 4, Vector3(0, 0, to), d); }
Tween LocalMove(Transform& t, const Vector3& to, float d) { return detail::MakeMove(t, false, 7, to, d); }
Tween LocalMoveX(Transform& t, float to, float d) { return detail::MakeMove(t, false, 1, Vector3(to, 0, 0), d); }
Tween LocalMoveY(Transform& t, float to, float d) { return detail::MakeMove(t, false, 2, Vector3(0, to, 0), d); }
Tween LocalMoveZ(Transform& t, float to, float d) { return detail::MakeMove(t, false, 4, Vector3(0, 0, to), d); }

Tween Scale(Transform& t, const Vector3& to, float d) {
    return detail::Register(t.gameObject().world(), std::make_shared<detail::ScaleTweener>(t, to), d);
}
Tween Scale(Transform& t, float to, float d) { return Scale(t, Vector3(to), d); }

Tween PunchScale(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return detail::Register(t.gameObject().world(),
                            std::make_shared<detail::PunchTweener>(t, true, punch, vibrato, elasticity), d);
}
Tween PunchPosition(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return detail::Register(t.gameObject().world(),
                            std::make_shared<detail::PunchTweener>(t, false, punch, vibrato, elasticity), d);
}

Tween ShakePosition(Transform& t, float d, const Vector3& strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    World& world = t.gameObject().world();
    const int seed = world.GetSystem<TweenSystem>().NextSeed();
    return detail::Register(
        world, std::make_shared<detail::ShakeTweener>(t, strength, vibrato, randomness, snapping, fadeOut, seed), d);
}
Tween ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    // The same strength on all three axes.
    return ShakePosition(t, d, Vector3(strength), vibrato, randomness, snapping, fadeOut);
}

Tween ColorTween(const Component& owner, std::function<Color()> get, std::function<void(const Color&)> set,
                 const Color& to, bool alphaOnly, float duration) {
    auto node = std::make_shared<detail::ColorTweener>();
    // Ties the tween to the owner's life and lets it be found by owner.
    node->target = owner.GetLifeline();
    node->get = std::move(get);
    node->set = std::move(set);
    node->to = to;
    node->alphaOnly = alphaOnly;
    return detail::Register(owner.world(), node, duration);
}

// No target is set, so use SetLink when the setter refers to an object that may die before the
// tween ends.
Tween To(std::function<void(float)> setter, float from, float to, float duration) {
    auto node = std::make_shared<detail::ValueTweener<float>>();
    node->setter = [s = std::move(setter)](const float& v) { s(v); };
    node->from = from;
    node->to = to;
    return detail::Register(World::Current(), node, duration);
}

Tween To(std::function<void(const Vector3&)> setter, const Vector3& from, const Vector3& to, float duration) {
    auto node = std::make_shared<detail::ValueTweener<Vector3>>();
    node->setter = std::move(setter);
    node->from = from;
    node->to = to;
    return detail::Register(World::Current(), node, duration);
}

int KillTweensOf(const Object& target, bool complete) {
    // With no current world or no tween system there is nothing to kill, and the count is 0.
    if (!World::HasCurrent()) return 0;
    TweenSystem* sys = World::Current().FindSystem<TweenSystem>();
    return sys ? sys->KillTweensOf(target, complete) : 0;
}

// --- system ------------------------------------------------------------------------

TweenSystem::TweenSystem(World& world) : world_(world) {}
TweenSystem::~TweenSystem() = default;

// While nodes are being stepped or killed, new ones wait in added_ so that running_ does not
// reallocate; they get their first step on the next Advance.
void TweenSystem::Add(std::shared_ptr<detail::Node> node) {
    (advancing_ ? added_ : running_).push_back(std::move(node));
}

void TweenSystem::OnAfterRoutines() {
    const TimeState& t = world_.time();
    Advance(t.frameDeltaTime, t.unscaledDeltaTime);
}

void TweenSystem::Advance(float scaledStep, float unscaledStep) {
    advancing_ = true;
    // Nodes leave the list only in DropFinished and new ones wait in added_,
    // so the references stay valid while callbacks run.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        detail::Node& n = *running_[i];
        // Children of a sequence are stepped by it; stepping them here too would move them twice.
        // The time scale is chosen per top-level node.
        if (!n.nested) n.Advance(n.unscaled ? unscaledStep : scaledStep);
    }
    advancing_ = false;
    DropFinished();
}

// Clears out finished nodes and those taken over by a sequence, then takes in the waiting ones
// behind the rest, which keeps creation order. Must not run while running_ is being walked.
void TweenSystem::DropFinished() {
    std::erase_if(running_, [](const auto& n) { return n->finished || n->nested; });
    for (auto& n : added_)
        if (!n->finished && !n->nested) running_.push_back(std::move(n));
    added_.clear();
}

int TweenSystem::ActiveCount() const {
    int count = 0;
    // Both lists can hold finished or nested nodes until the next cleanup, so these are filtered
    // out here as well.
    for (const auto* list : {&running_, &added_})
        for (const auto& n : *list)
            if (!n->finished && !n->nested) ++count;
    return count;
}

int TweenSystem::KillWhere(const std::function<bool(const detail::Node&)>& match, bool complete) {
    // May be called from a callback inside Advance. The old state is put back below so that only
    // the outermost caller cleans up; dropping nodes earlier would break the loop still running
    // there.
    const bool wasAdvancing = advancing_;
    advancing_ = true;  // tweens created by completion callbacks wait in added_
    int killed = 0;
    for (auto* list : {&running_, &added_}) {
        // The size is read afresh each time, since completion callbacks can append to added_; a
        // matching tween created that way is killed in the same call. The reference n is to the
        // node itself, so a growing list does not disturb it.
        for (size_t i = 0; i < list->size(); ++i) {
            detail::Node& n = *(*list)[i];
            if (n.nested || n.finished || !match(n)) continue;
            ++killed;
            if (complete)
                n.CompleteNow();
            else
                n.Finish(false);
        }
    }
    advancing_ = wasAdvancing;
    if (!advancing_) DropFinished();
    return killed;
}

void TweenSystem::KillAll(bool complete) {
    KillWhere([](const detail::Node&) { return true; }, complete);
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    // Matching is by lifeline: transform tweens store that of their game object, ColorTween that
    // of its owner component.
    const Lifeline* line = target.GetLifeline().get();
    return KillWhere([line](const detail::Node& n) { return n.Targets(line); }, complete);
}

}  // namespace engine::tween
