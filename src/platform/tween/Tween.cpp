// The tween clock (delay, loops, callbacks), the handles and the runner hooked into the frame loop.
#include "platform/tween/TweenCore.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include <algorithm>
#include <cmath>

namespace engine {
namespace detail {
namespace {
// Frame times summed in floats land a hair before or after a loop boundary; within this share of
// a loop the boundary counts as reached, so a 1 s tween run at 1/60 s ends on its 60th frame.
constexpr double kBoundarySnap = 1e-4;
constexpr float kDelaySnap = 1e-5f;

struct Runner {
    std::vector<std::shared_ptr<TweenCore>> tweens;  // top level only; sequences own their members
    bool installed = false;
};
Runner& TheRunner() {
    static Runner r;
    return r;
}

void SweepFinished() {
    std::erase_if(TheRunner().tweens, [](const auto& t) { return !t->Active() || t->inSequence; });
}

void OnSceneUnload() {
    auto snapshot = TheRunner().tweens;
    for (auto& t : snapshot)
        if (!t->keepAcrossScenes) t->Kill(false);
    SweepFinished();
}
}  // namespace

float TweenCore::TimelineLength() const {
    int n = loops < 0 ? 1 : std::max(loops, 1);
    return delay + duration * static_cast<float>(n);
}

void TweenCore::Tie(GameObject* obj) {
    link = Ref<GameObject>(obj);
    linked = obj != nullptr;
}

bool TweenCore::LinkLost() const {
    if (!linked) return false;
    GameObject* obj = link.get();
    return obj == nullptr || obj->destroyed();
}

bool TweenCore::IsTiedTo(const GameObject* obj) const { return linked && obj && link.get() == obj; }

void TweenCore::KillTied(const GameObject* obj) {
    if (IsTiedTo(obj)) Kill(false);
}

void TweenCore::MarkKilled() {
    if (killed) return;
    killed = true;
    Killed();
}

void TweenCore::Show(int loopIndex, float fraction) {
    bool backwards = loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
    float progress = backwards ? 1.0f - fraction : fraction;
    Apply(engine::Evaluate(ease, progress), loopType == LoopType::Incremental ? loopIndex : 0);
}

void TweenCore::MoveTo(float time) {
    if (killed) return;
    if (moving_) {
        hasPending_ = true;
        pending_ = time;
        return;
    }
    moving_ = true;
    for (;;) {
        if (killed) break;
        if (LinkLost()) {  // the object went away: die without another callback
            MarkKilled();
            break;
        }
        elapsed = std::max(0.0f, time);
        if (!started) {
            if (elapsed + kDelaySnap < delay) break;
            started = true;
            Capture();
        }
        const double p = std::max(0.0, static_cast<double>(elapsed) - delay);
        const int total = loops < 0 ? -1 : std::max(loops, 1);
        int steps = 0, loopIndex = 0;
        float fraction = 0.0f;
        if (duration <= 0.0f) {
            // Nothing to animate: a finite tween ends at once, an endless one finishes a loop a frame.
            steps = total < 0 ? stepsDone_ + 1 : total;
            loopIndex = steps - 1;
            fraction = 1.0f;
        } else {
            double q = p / duration;
            double nearest = std::round(q);
            if (std::abs(q - nearest) < kBoundarySnap) q = nearest;
            steps = static_cast<int>(std::min(std::floor(q), 1e9));
            if (total >= 0 && steps >= total) {
                steps = total;
                loopIndex = total - 1;
                fraction = 1.0f;
            } else {
                loopIndex = steps;
                fraction = static_cast<float>(q - steps);
            }
        }
        const bool complete = total >= 0 && steps >= total;
        // A frame that crosses a loop boundary shows that loop's end first, so every loop really
        // reaches its end value (and a sequence runs its whole timeline) before starting over.
        if (steps > stepsDone_ && !complete) Show(steps - 1, 1.0f);
        if (killed) break;
        Show(loopIndex, fraction);
        if (killed) break;
        if (onUpdate) {
            onUpdate();
            if (killed) break;
        }
        const int crossed = steps - stepsDone_;
        stepsDone_ = steps;  // also follows a rewind by a sequence
        for (int i = 0; i < crossed && onStepComplete && !killed; ++i) onStepComplete();
        if (killed) break;
        if (complete && !completed) {
            completed = true;
            Finished();
            if (onComplete) onComplete();
        } else if (!complete) {
            completed = false;  // rewound by a looping sequence: it may complete again
        }
        if (!hasPending_) break;
        hasPending_ = false;
        time = pending_;
    }
    hasPending_ = false;
    moving_ = false;
    if (killAfterMove_) {
        killAfterMove_ = false;
        MarkKilled();
    }
}

void TweenCore::Kill(bool complete) {
    if (killed) return;
    if (complete && !completed) {
        // An endless tween completes the loop it is in.
        if (loops < 0) loops = stepsDone_ + 1;
        if (moving_) {  // called from one of its own callbacks: finish after the current move
            hasPending_ = true;
            pending_ = TimelineLength();
            killAfterMove_ = true;
            return;
        }
        MoveTo(TimelineLength());
    }
    MarkKilled();
}

TweenHandle Register(std::shared_ptr<TweenCore> tween) {
    Tweens::Install();
    TheRunner().tweens.push_back(tween);
    return TweenHandle(std::move(tween));
}

}  // namespace detail

// Handles.

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (core_) core_->ease = ease;
    return *this;
}
TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (core_) core_->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
    if (core_) {
        core_->loops = loops < 0 ? -1 : std::max(loops, 1);
        core_->loopType = type;
    }
    return *this;
}
TweenHandle TweenHandle::SetUpdate(bool unscaledTime) const {
    if (core_) core_->unscaled = unscaledTime;
    return *this;
}
TweenHandle TweenHandle::SetLink(GameObject* obj) const {
    if (core_) core_->Tie(obj);
    return *this;
}
TweenHandle TweenHandle::SetKeepAcrossScenes(bool keep) const {
    if (core_) core_->keepAcrossScenes = keep;
    return *this;
}
TweenHandle TweenHandle::OnUpdate(std::function<void()> fn) const {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}
TweenHandle TweenHandle::OnStepComplete(std::function<void()> fn) const {
    if (core_) core_->onStepComplete = std::move(fn);
    return *this;
}
TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}
void TweenHandle::Kill(bool complete) const {
    if (core_) core_->Kill(complete);
}
void TweenHandle::Pause() const {
    if (core_) core_->paused = true;
}
void TweenHandle::Play() const {
    if (core_) core_->paused = false;
}
void TweenHandle::Goto(float seconds) const {
    if (core_ && core_->Active()) core_->MoveTo(core_->delay + std::max(0.0f, seconds));
}
bool TweenHandle::IsActive() const { return core_ && core_->Active(); }
bool TweenHandle::IsPlaying() const { return IsActive() && !core_->paused; }
float TweenHandle::Duration() const { return core_ ? core_->duration : 0.0f; }

// The runner.

void Tweens::Install() {
    auto& runner = detail::TheRunner();
    if (runner.installed) return;
    runner.installed = true;
    Engine::Hooks().tweens.push_back([](float dt) { Tweens::Update(dt); });
    Engine::Hooks().sceneUnload.push_back([] { detail::OnSceneUnload(); });
}

void Tweens::Update(float scaledDt) {
    // Tweens made by callbacks during this tick join the runner but first move next frame.
    auto snapshot = detail::TheRunner().tweens;
    for (auto& t : snapshot) {
        if (!t->Active() || t->inSequence) continue;
        if (t->LinkLost()) {
            t->Kill(false);
            continue;
        }
        if (t->paused) continue;
        t->Advance(t->unscaled ? Time::unscaledDeltaTime : scaledDt);
    }
    detail::SweepFinished();
}

void Tweens::KillAll() {
    auto snapshot = detail::TheRunner().tweens;
    for (auto& t : snapshot) t->Kill(false);
    detail::SweepFinished();
}

void Tweens::Kill(Transform& target) {
    const GameObject* obj = &target.gameObject();
    auto snapshot = detail::TheRunner().tweens;
    for (auto& t : snapshot) t->KillTied(obj);
    detail::SweepFinished();
}

int Tweens::ActiveCount() {
    const auto& tweens = detail::TheRunner().tweens;
    return static_cast<int>(std::count_if(tweens.begin(), tweens.end(),
                                          [](const auto& t) { return t->Active() && !t->inSequence; }));
}

}  // namespace engine
