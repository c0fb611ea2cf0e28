#pragma once
// Internal to engine_tween: the nodes behind Tween and Sequence handles.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"

namespace engine::tween::detail {

// A tween or a sequence: one pass of Length() seconds, played `loops` times.
struct Node {
    virtual ~Node() = default;

    Ease ease = kDefaultEase;
    int loops = 1;
    bool unscaled = false;
    bool paused = false;
    bool finished = false;  // completed or killed; the system drops it
    bool nested = false;    // owned by a sequence
    bool begun = false;     // has advanced at least once
    std::function<void()> onComplete;
    std::vector<std::shared_ptr<Lifeline>> links;

    float position = 0.0f;  // play head inside the current pass
    int completedLoops = 0;
    bool passFresh = true;  // the next move of the head starts a pass

    virtual float Length() const = 0;
    // The play head moved from `from` to `to` inside one pass; `fresh` when
    // `from` is the start of a pass (things placed exactly there are due).
    virtual void Seek(float from, float to, bool fresh) = 0;
    // Back to the start values for the next pass.
    virtual void Rewind() = 0;
    virtual bool TargetAlive() const = 0;
    virtual bool Targets(const Lifeline* line) const = 0;

    bool Alive() const;
    bool LinkedTo(const Lifeline* line) const;
    // One frame step; handles pass ends, loops and completion.
    void Advance(float step);
    // Jumps to the end of the current pass and completes.
    void CompleteNow();
    void Finish(bool runOnComplete);
};

// A single tween: applies its eased progress to one target.
struct Tweener : Node {
    std::shared_ptr<Lifeline> target;  // none for plain value tweens
    float duration = 0.0f;
    bool started = false;  // start values captured

    float Length() const override { return duration; }
    void Seek(float from, float to, bool fresh) override;
    void Rewind() override;
    bool TargetAlive() const override { return !target || target->alive; }
    bool Targets(const Lifeline* line) const override { return target.get() == line || LinkedTo(line); }

    // Applies the tween at local time `t` (0..duration); captures first.
    void ApplyAtTime(float t);
    virtual void Capture() {}
    // `u` is the eased progress (0..1, beyond for overshooting curves).
    virtual void Apply(float u) = 0;
};

struct SequenceNode : Node {
    struct Element {
        float start = 0.0f;
        std::shared_ptr<Tweener> tween;  // or
        std::function<void()> callback;
        bool done = false;  // tween reached its end in this pass
    };
    std::vector<Element> elements;
    float length = 0.0f;
    float lastStart = 0.0f;  // where Join places the next element

    SequenceNode() { ease = Ease::Linear; }
    float Length() const override { return length; }
    void Seek(float from, float to, bool fresh) override;
    void Rewind() override;
    bool TargetAlive() const override;
    bool Targets(const Lifeline* line) const override;

    void Place(float start, Element e, bool prepend);
};

}  // namespace engine::tween::detail
