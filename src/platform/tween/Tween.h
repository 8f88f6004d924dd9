// Tweens: timed moves, scales, rotations, jumps, values and delays on game time, with sequences.
#pragma once
#include "platform/tween/Ease.h"
#include <glm/glm.hpp>
#include <functional>
#include <memory>

namespace engine {

class GameObject;
class Transform;

enum class LoopType {
    Restart,      // every loop starts again from the start value
    Yoyo,         // odd loops play backwards
    Incremental,  // every loop continues from where the previous one ended
};

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

// A shared handle on a running tween. Every call on an empty or finished handle is harmless,
// so callers can keep a handle around and Kill() it without checking.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

    // Settings; chainable. Defaults: OutQuad ease (Linear for sequences), no delay, one loop,
    // game time, killed on scene unload.
    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetDelay(float seconds) const;  // before the first loop only
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;  // -1: forever
    TweenHandle SetUpdate(bool unscaledTime) const;  // true: runs on real time, through pauses
    // Ties the tween to an object: when it is destroyed the tween dies silently. Transform tweens
    // are tied to their target already; use this for Value and Delay tweens whose callbacks
    // reach into a component.
    TweenHandle SetLink(GameObject* obj) const;
    TweenHandle SetKeepAcrossScenes(bool keep = true) const;

    TweenHandle OnUpdate(std::function<void()> fn) const;
    TweenHandle OnStepComplete(std::function<void()> fn) const;  // end of every loop
    TweenHandle OnComplete(std::function<void()> fn) const;      // once, at the very end

    // Stops the tween. With complete, it first jumps to its end and runs OnComplete.
    void Kill(bool complete = false) const;
    void Pause() const;
    void Play() const;
    // Jumps to a time inside the tween (its delay not counted), firing the callbacks passed on the way.
    void Goto(float seconds) const;

    bool IsActive() const;   // not yet completed or killed
    bool IsPlaying() const;  // active and not paused
    float Duration() const;  // of one loop
    explicit operator bool() const { return core_ != nullptr; }
    const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

private:
    std::shared_ptr<detail::TweenCore> core_;
};

class Tween {
public:
    static TweenHandle Move(Transform& target, glm::vec3 to, float duration);
    static TweenHandle LocalMove(Transform& target, glm::vec3 to, float duration);
    static TweenHandle Scale(Transform& target, glm::vec3 to, float duration);  // local scale
    // World rotation to the given euler angles, the short way round.
    static TweenHandle Rotate(Transform& target, glm::vec3 eulerTo, float duration);
    // Moves to the target while hopping numJumps times jumpPower high (negative: arcs downward).
    static TweenHandle Jump(Transform& target, glm::vec3 to, float jumpPower, int numJumps, float duration);
    static TweenHandle LocalJump(Transform& target, glm::vec3 to, float jumpPower, int numJumps, float duration);
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate);
    // Runs fn after seconds of game time (real time with SetUpdate(true)); Kill(true) runs it at once.
    static TweenHandle Delay(float seconds, std::function<void()> fn);
};

// Tweens placed on one timeline. Append puts a tween after everything so far, Join runs it
// alongside the last thing added. A tween given to a sequence is driven by it from then on;
// its own infinite loops count as one loop there. A sequence cannot change once it has started.
class Sequence : public TweenHandle {
public:
    static Sequence Create();
    Sequence& Append(const TweenHandle& tween);
    Sequence& Join(const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);

private:
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);
    detail::SequenceCore* seq() const;
};

class Tweens {
public:
    // Hooks the tween runner into the frame loop and the scene unload; safe to call again.
    static void Install();
    static void KillAll();
    // Kills, silently, every tween whose target or link is this transform's object.
    static void Kill(Transform& target);
    static int ActiveCount();  // tweens not yet completed or killed; a sequence counts once
    // One tick of the runner; the frame loop calls it with the scaled frame time.
    static void Update(float scaledDt);
};

}  // namespace engine
