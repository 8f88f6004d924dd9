// The kinds of tween: transform moves, scales, rotations and jumps, plain values and delays.
#include "platform/core/Transform.h"
#include "platform/tween/TweenCore.h"
#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Builds the concrete tweens: each factory makes a core for one kind of value, and Start gives it
// a length and a target and hands it to the runner. Nothing moves at that call. The shared clock
// calls Capture once, when the delay is over, and Apply with the eased progress as the tween runs.
// Transform tweens look their object up through the core's link on every call and do nothing when
// it yields none. Values and delays start untied and work through a caller's function instead.
enum class Channel { Position, LocalPosition, LocalScale };

glm::vec3 Read(const Transform& t, Channel c) {
    switch (c) {
        case Channel::Position: return t.position();
        case Channel::LocalPosition: return t.localPosition();
        case Channel::LocalScale: return t.localScale();
    }
    return {};
}

void Write(Transform& t, Channel c, const glm::vec3& v) {
    switch (c) {
        case Channel::Position: t.setPosition(v); break;
        case Channel::LocalPosition: t.setLocalPosition(v); break;
        case Channel::LocalScale: t.setLocalScale(v); break;
    }
}

// A vector on a transform, with optional hops on top (a jump).
class VectorTween final : public detail::TweenCore {
public:
    VectorTween(Channel channel, glm::vec3 to, float jumpPower = 0.0f, int jumps = 0)
        : channel_(channel), to_(to), jumpPower_(jumpPower), jumps_(jumps) {}

protected:
    void Capture() override {
        // from_ is read once and stays fixed through all loops, so yoyo and incremental loops are
        // measured from the same start.
        if (GameObject* obj = link.get()) from_ = Read(obj->transform(), channel_);
    }
    void Apply(float eased, int increments) override {
        GameObject* obj = link.get();
        if (!obj) return;
        glm::vec3 delta = to_ - from_;
        // Whole finished loops add whole deltas: from 0 to 10 with increments 2 and eased 0.5
        // gives 25. Outside Incremental loops increments is 0.
        glm::vec3 v = from_ + delta * (static_cast<float>(increments) + eased);
        if (jumps_ > 0) {
            // Hop progress follows the eased progress; each hop is a parabola jumpPower high.
            float hops = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(jumps_);
            // With 2 jumps and eased 0.25, hops and f are both 0.5, so the lift is 4 * 0.25 = 1
            // jumpPower. At eased 1, f is 0 and the jump lands on its target; the clamp keeps an
            // overshooting ease from starting an extra hop.
            float f = hops - std::floor(hops);
            v.y += 4.0f * jumpPower_ * f * (1.0f - f);
        }
        Write(obj->transform(), channel_, v);
    }

private:
    Channel channel_;
    glm::vec3 from_{0.0f}, to_;
    float jumpPower_;
    int jumps_;
};

class RotateTween final : public detail::TweenCore {
public:
    explicit RotateTween(glm::vec3 eulerTo) : to_(Transform::Euler(eulerTo)) {}

protected:
    void Capture() override {
        if (GameObject* obj = link.get()) from_ = obj->transform().rotation();
    }
    void Apply(float eased, int increments) override {
        GameObject* obj = link.get();
        if (!obj) return;
        // The world-space turn that takes from_ to to_, so that turn * from_ is to_ and
        // incremental loops can repeat it.
        glm::quat turn = to_ * glm::inverse(from_);
        glm::quat base = from_;
        // For a 90 degree turn and increments 2, base ends up 180 degrees past from_ and this loop
        // runs on to 270.
        for (int i = 0; i < increments; ++i) base = turn * base;
        obj->transform().setRotation(glm::normalize(glm::slerp(base, turn * base, eased)));
    }

private:
    glm::quat from_{1.0f, 0.0f, 0.0f, 0.0f}, to_;
};

// fn runs on every Apply, so a frame that crosses into a new loop calls it twice: with the
// finished loop's end value, then with the new one.
class ValueTween final : public detail::TweenCore {
public:
    ValueTween(float from, float to, std::function<void(float)> fn) : from_(from), to_(to), fn_(std::move(fn)) {}

protected:
    void Apply(float eased, int increments) override {
        if (fn_) fn_(from_ + (to_ - from_) * (static_cast<float>(increments) + eased));
    }

private:
    float from_, to_;
    std::function<void(float)> fn_;
};

class DelayTween final : public detail::TweenCore {
public:
    explicit DelayTween(std::function<void()> fn) : fn_(std::move(fn)) { ease = Ease::Linear; }

protected:
    void Apply(float, int) override {}
    // Runs when the last loop completes, before onComplete: a 2 s delay with 3 loops calls fn
    // once, at 6 s. Kill(false) never gets here.
    void Finished() override {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

TweenHandle Start(std::shared_ptr<detail::TweenCore> tween, float duration, GameObject* target) {
    tween->duration = std::max(0.0f, duration);
    // The link is both the lifetime tie and the object that transform tweens write to, so it must
    // be set before the first move.
    tween->Tie(target);
    return detail::Register(std::move(tween));
}

}  // namespace

TweenHandle Tween::Move(Transform& target, glm::vec3 to, float duration) {
    return Start(std::make_shared<VectorTween>(Channel::Position, to), duration, &target.gameObject());
}

TweenHandle Tween::LocalMove(Transform& target, glm::vec3 to, float duration) {
    return Start(std::make_shared<VectorTween>(Channel::LocalPosition, to), duration, &target.gameObject());
}

TweenHandle Tween::Scale(Transform& target, glm::vec3 to, float duration) {
    return Start(std::make_shared<VectorTween>(Channel::LocalScale, to), duration, &target.gameObject());
}

TweenHandle Tween::Rotate(Transform& target, glm::vec3 eulerTo, float duration) {
    return Start(std::make_shared<RotateTween>(eulerTo), duration, &target.gameObject());
}

TweenHandle Tween::Jump(Transform& target, glm::vec3 to, float jumpPower, int numJumps, float duration) {
    // At least one hop, because a count of 0 means a plain move to VectorTween.
    auto tween = std::make_shared<VectorTween>(Channel::Position, to, jumpPower, std::max(1, numJumps));
    return Start(std::move(tween), duration, &target.gameObject());
}

TweenHandle Tween::LocalJump(Transform& target, glm::vec3 to, float jumpPower, int numJumps, float duration) {
    auto tween = std::make_shared<VectorTween>(Channel::LocalPosition, to, jumpPower, std::max(1, numJumps));
    return Start(std::move(tween), duration, &target.gameObject());
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return Start(std::make_shared<ValueTween>(from, to, std::move(onUpdate)), duration, nullptr);
}

TweenHandle Tween::Delay(float seconds, std::function<void()> fn) {
    return Start(std::make_shared<DelayTween>(std::move(fn)), seconds, nullptr);
}

}  // namespace engine
