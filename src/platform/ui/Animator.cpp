// Clip selection by parameters, time advance on game or real time, and the stock clip poses.
#include "platform/ui/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include <cmath>

namespace engine::ui {

// Plays named clips on a game object, where a clip is a function that poses the object for a
// progress of 0 to 1. Update advances the clock, poses the current clip, then takes the first
// transition that passes and poses its target in the same frame. Enter only switches the clip and
// rewinds the clock, so its callers follow it with Apply. The clips namespace supplies ready-made
// pose functions that can be combined.
void Animator::AddClip(AnimationClip clip) {
    // order_ lets Start fall back to the clip added first; adding a name again replaces the clip
    // but keeps its place.
    if (!clips_.count(clip.name)) order_.push_back(clip.name);
    std::string name = clip.name;
    clips_[name] = std::move(clip);
}

// Order matters: when several transitions pass in one frame, the earliest added wins.
void Animator::AddTransition(AnimatorTransition t) { transitions_.push_back(std::move(t)); }

// A bool that was never set reads as false, so a transition waiting for false can pass straight
// away.
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& name) {
    if (!clips_.count(name)) {
        LogError("Animator on '" + gameObject().name + "' has no clip '" + name + "'");
        return;
    }
    Enter(name);
    Apply();
}

float Animator::normalizedTime() const {
    auto it = clips_.find(current_);
    if (it == clips_.end()) return 0.0f;
    // Not wrapped or clamped, unlike the progress in Apply: a 2 s loop at 5 s gives 2.5.
    return it->second.length > 0.0f ? time_ / it->second.length : 1.0f;
}

void Animator::Start() {
    // Keeps a clip that Play chose before the first Start.
    if (!current_.empty()) return;
    std::string first = !defaultClip_.empty() ? defaultClip_ : (order_.empty() ? std::string() : order_.front());
    if (!first.empty() && clips_.count(first)) {
        Enter(first);
        Apply();
    }
}

void Animator::Enter(const std::string& name) {
    current_ = name;
    time_ = 0.0f;
}

bool Animator::Passes(const AnimatorTransition& t, bool finished) {
    if (!t.from.empty() && t.from != current_) return false;
    if (t.to == current_ && t.from.empty()) return false;  // an any-state transition does not restart its own target
    if (t.parameter.empty()) return finished;
    if (t.isTrigger) {
        auto it = triggers_.find(t.parameter);
        if (it == triggers_.end() || !it->second) return false;
        // Passing uses the trigger up, so this test comes after the from and to checks, which must
        // not spend it.
        triggers_.erase(it);
        return true;
    }
    return GetBool(t.parameter) == t.value;
}

void Animator::Update() {
    if (clips_.empty()) return;
    if (current_.empty()) Start();
    float dt = (updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
    time_ += dt;
    // Pose first, so a clip that ends this frame leaves its final pose before the next one starts.
    Apply();
    const AnimationClip& clip = clips_[current_];
    bool finished = !clip.loop && time_ >= clip.length;
    for (const AnimatorTransition& t : transitions_) {
        // The target clip is checked first, so a transition that cannot be taken never consumes
        // its trigger.
        if (!clips_.count(t.to) || !Passes(t, finished)) continue;
        // Time past the old clip's end is dropped; the new clip starts at 0.
        Enter(t.to);
        Apply();
        break;  // one transition a frame, as a state machine would take
    }
}

void Animator::Apply() {
    auto it = clips_.find(current_);
    if (it == clips_.end() || !it->second.apply) return;
    const AnimationClip& clip = it->second;
    float n = clip.length > 0.0f ? time_ / clip.length : 1.0f;
    // A 2 s loop at 5 s wraps from 2.5 to 0.5; a clip that does not loop holds its final pose at
    // 1.
    n = clip.loop ? n - std::floor(n) : std::min(n, 1.0f);
    clip.apply(gameObject(), n);
}

namespace clips {

float EaseOutBack(float t) {
    const float c1 = 1.2f, c3 = c1 + 1.0f;  // a gentle overshoot, about 5 %
    float u = t - 1.0f;
    // At t = 0 this is 1 - 2.2 + 1.2 = 0 and at t = 1 it is 1; the peak is about 1.053, near t =
    // 0.64.
    return 1.0f + c3 * u * u * u + c1 * u * u;
}

std::function<void(GameObject&, float)> Move(glm::vec2 from, glm::vec2 to) {
    return [=](GameObject& go, float t) {
        if (auto* rt = go.GetComponent<RectTransform>()) rt->anchoredPosition = glm::mix(from, to, EaseOutBack(t));
    };
}

std::function<void(GameObject&, float)> Scale(float from, float to) {
    return [=](GameObject& go, float t) {
        float s = from + (to - from) * EaseOutBack(t);
        go.transform().setLocalScale({s, s, 1.0f});
    };
}

std::function<void(GameObject&, float)> Fade(float from, float to) {
    return [=](GameObject& go, float t) {
        auto* g = go.GetComponent<CanvasGroup>();
        // Added on the first pose if absent; later poses find it again.
        if (!g) g = go.AddComponent<CanvasGroup>();
        g->alpha = from + (to - from) * t;  // alpha eases linearly: an overshoot would flash
    };
}

std::function<void(GameObject&, float)> All(std::vector<std::function<void(GameObject&, float)>> parts) {
    return [parts = std::move(parts)](GameObject& go, float t) {
        // Parts run in order with the same t, so where two write the same property the later one
        // wins.
        for (auto& p : parts) p(go, t);
    };
}

}  // namespace clips
}  // namespace engine::ui
