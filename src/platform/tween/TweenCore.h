// Internals of the tween runner: the clock every tween shares, and the sequence timeline.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include <functional>
#include <memory>
#include <vector>

namespace engine::detail {

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    Ease ease = Ease::OutQuad;
    float delay = 0.0f;
    float duration = 0.0f;  // one loop
    int loops = 1;          // -1 forever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool keepAcrossScenes = false;
    bool paused = false;
    bool inSequence = false;
    Ref<GameObject> link;
    bool linked = false;
    std::function<void()> onUpdate, onStepComplete, onComplete;

    // State.
    bool started = false;
    bool completed = false;
    bool killed = false;
    float elapsed = 0.0f;  // delay included

    bool Active() const { return !killed && !completed; }
    // Total length on a timeline: delay plus every loop, infinite loops counted once.
    float TimelineLength() const;
    // Moves the clock to an absolute time (forward or back), applies the value and fires the
    // callbacks crossed on the way. Re-entrant calls from callbacks are deferred to the end.
    void MoveTo(float time);
    void Advance(float dt) { MoveTo(elapsed + dt); }
    void Kill(bool complete);
    void Tie(GameObject* obj);
    // The target object is gone (or going): nothing of this tween may run any more.
    bool LinkLost() const;
    // Matches a target or link object for Tweens::Kill(Transform&).
    bool IsTiedTo(const GameObject* obj) const;
    // Kills what is tied to obj: this tween, or the members of a sequence.
    virtual void KillTied(const GameObject* obj);

protected:
    // Reads the start value when the tween begins (after its delay), so chained tweens start
    // from wherever the previous one left the object.
    virtual void Capture() {}
    // Shows the eased progress; increments is the number of finished loops for incremental loops.
    virtual void Apply(float eased, int increments) = 0;
    virtual void Finished() {}
    virtual void Killed() {}

private:
    void Show(int loopIndex, float fraction);
    void MarkKilled();
    bool moving_ = false;
    bool killAfterMove_ = false;
    bool hasPending_ = false;
    float pending_ = 0.0f;
    int stepsDone_ = 0;
};

class SequenceCore : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }
    void Add(const std::shared_ptr<TweenCore>& tween, bool join);
    void AddInterval(float seconds);
    void AddCallback(std::function<void()> fn);
    void KillTied(const GameObject* obj) override;

protected:
    void Apply(float eased, int increments) override;
    void Killed() override;

private:
    struct Entry {
        std::shared_ptr<TweenCore> tween;  // empty for a callback
        std::function<void()> callback;
        float start = 0.0f;
        bool fired = false;
    };
    bool Editable() const;
    void Visit(Entry& entry, float time);
    std::vector<Entry> entries_;
    float lastStart_ = 0.0f;
    float position_ = 0.0f;
};

// Adds a new tween to the runner and returns its handle.
TweenHandle Register(std::shared_ptr<TweenCore> tween);

}  // namespace engine::detail
