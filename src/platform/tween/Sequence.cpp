// Sequences: tweens, intervals and callbacks on one timeline that plays, loops and rewinds as one tween.
#include "platform/core/Log.h"
#include "platform/tween/TweenCore.h"
#include <algorithm>

namespace engine {
namespace detail {
namespace {
// Sequence time is a sum of frame times; a callback placed at 0.75 s must not miss by a rounding.
constexpr float kCallbackSnap = 1e-5f;
}  // namespace

bool SequenceCore::Editable() const {
    if (killed) return false;
    if (started) {
        LogError("tween sequence: cannot add to a sequence that has started");
        return false;
    }
    return true;
}

void SequenceCore::Add(const std::shared_ptr<TweenCore>& tween, bool join) {
    if (!tween || !Editable()) return;
    if (tween.get() == this || tween->inSequence || !tween->Active()) {
        LogError("tween sequence: the tween is finished or already in a sequence");
        return;
    }
    tween->inSequence = true;
    if (tween->loops < 0) tween->loops = 1;  // an endless member would never let the sequence end
    float start = join ? lastStart_ : duration;
    duration = std::max(duration, start + tween->TimelineLength());
    lastStart_ = start;
    entries_.push_back(Entry{tween, {}, start, false});
}

void SequenceCore::AddInterval(float seconds) {
    if (!Editable()) return;
    lastStart_ = duration;
    duration += std::max(0.0f, seconds);
}

void SequenceCore::AddCallback(std::function<void()> fn) {
    if (!fn || !Editable()) return;
    lastStart_ = duration;
    entries_.push_back(Entry{nullptr, std::move(fn), duration, false});
}

void SequenceCore::Visit(Entry& entry, float time) {
    if (entry.callback) {
        if (time + kCallbackSnap >= entry.start) {
            if (!entry.fired) {
                entry.fired = true;
                entry.callback();
            }
        } else {
            entry.fired = false;  // rewound before it: fires again next loop
        }
        return;
    }
    TweenCore& t = *entry.tween;
    if (t.killed) return;
    float local = std::clamp(time - entry.start, 0.0f, t.TimelineLength());
    if (local != t.elapsed || (!t.started && time + kCallbackSnap >= entry.start)) t.MoveTo(local);
}

void SequenceCore::Apply(float eased, int /*increments: a sequence restarts instead*/) {
    const float time = std::clamp(eased, 0.0f, 1.0f) * duration;
    const bool forward = time >= position_;
    position_ = time;
    // Going back (restart or yoyo), later members rewind first so that the earliest member on a
    // shared target has the last word, as it had when the timeline was at that point.
    if (forward) {
        for (size_t i = 0; i < entries_.size() && !killed; ++i) Visit(entries_[i], time);
    } else {
        for (size_t i = entries_.size(); i-- > 0 && !killed;) Visit(entries_[i], time);
    }
}

void SequenceCore::Killed() {
    for (auto& e : entries_)
        if (e.tween) e.tween->Kill(false);
}

void SequenceCore::KillTied(const GameObject* obj) {
    TweenCore::KillTied(obj);
    for (auto& e : entries_)
        if (e.tween) e.tween->KillTied(obj);
}

}  // namespace detail

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenHandle(std::move(core)) {}

detail::SequenceCore* Sequence::seq() const { return static_cast<detail::SequenceCore*>(core().get()); }

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    detail::Register(core);
    return Sequence(std::move(core));
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (seq()) seq()->Add(tween.core(), false);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (seq()) seq()->Add(tween.core(), true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (seq()) seq()->AddInterval(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (seq()) seq()->AddCallback(std::move(fn));
    return *this;
}

}  // namespace engine
