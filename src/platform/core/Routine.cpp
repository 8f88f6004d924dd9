// The routine scheduler: resumes each suspended coroutine when its wait is over.
#include "platform/core/Routine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include <algorithm>
#include <exception>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
namespace {

struct Entry {
    std::uint64_t id;
    Routine::Handle h;
    const Component* owner;
    std::uint64_t parent;  // a child's parent, stopped together
    bool cancelled = false;
    std::vector<std::uint64_t> children = {};  // stopped while on the resume stack; freed when it unwinds
};

// Keyed by id for constant-time lookups (a battle can hold thousands of short timers); g_order keeps
// the start order so that runs repeat exactly.
std::unordered_map<std::uint64_t, Entry> g_entries;
std::vector<std::uint64_t> g_order;
std::unordered_map<const Component*, std::unordered_set<std::uint64_t>> g_byOwner;
std::uint64_t g_nextId = 0;
std::uint64_t g_resuming = 0;  // id of the routine now running (children attach to it)
std::vector<std::uint64_t> g_stack;  // routines whose frames are executing now

Entry* FindEntry(std::uint64_t id) {
    auto it = g_entries.find(id);
    return it == g_entries.end() ? nullptr : &it->second;
}

void AddEntry(Entry e) {
    std::uint64_t id = e.id;
    if (e.owner) g_byOwner[e.owner].insert(id);
    if (e.parent)
        if (Entry* p = FindEntry(e.parent)) p->children.push_back(id);
    g_entries.emplace(id, std::move(e));
    g_order.push_back(id);
}

void DestroyEntry(std::uint64_t id) {
    Entry* e = FindEntry(id);
    if (!e) return;
    // Children first, so no child resumes a destroyed parent.
    std::vector<std::uint64_t> kids = e->children;
    for (auto k : kids) DestroyEntry(k);
    e = FindEntry(id);
    if (!e) return;
    if (std::find(g_stack.begin(), g_stack.end(), id) != g_stack.end()) {
        // Its own code asked for this (it destroyed its owner, say); the frame cannot go yet.
        e->cancelled = true;
        return;
    }
    Routine::Handle h = e->h;
    if (e->owner) {
        auto it = g_byOwner.find(e->owner);
        if (it != g_byOwner.end()) {
            it->second.erase(id);
            if (it->second.empty()) g_byOwner.erase(it);
        }
    }
    g_entries.erase(id);
    if (h) h.destroy();
}

// Resumes one routine; returns false when it finished (and was removed).
bool Resume(std::uint64_t id) {
    Entry* e = FindEntry(id);
    if (!e) return false;
    Routine::Handle h = e->h;
    h.promise().wait = {};
    std::uint64_t prev = g_resuming;
    g_resuming = id;
    g_stack.push_back(id);
    h.resume();
    g_stack.pop_back();
    g_resuming = prev;
    Entry* after = FindEntry(id);
    if (!after) return false;
    if (h.done() || after->cancelled) {
        DestroyEntry(id);
        return false;
    }
    return true;
}

bool Ready(const RoutineWait& w, bool fixedPhase) {
    using K = RoutineWait::Kind;
    switch (w.kind) {
        case K::None: return !fixedPhase;
        case K::NextFrame: return !fixedPhase && Time::frameCount > w.afterFrame;
        case K::NextFixedStep: return fixedPhase && Time::fixedStepCount > w.afterFixed;
        case K::GameTime: return !fixedPhase && Time::time + 1e-6 >= w.until;
        case K::RealTime: return !fixedPhase && Time::realtimeSinceStartup + 1e-6 >= w.until;
        case K::Predicate: return !fixedPhase && w.predicate && w.predicate();
        case K::Child: return !Routines::Running(w.child);
    }
    return false;
}

void Tick(bool fixedPhase) {
    // Drop ids of routines that ended; new ones started during this tick wait for the next.
    std::erase_if(g_order, [](std::uint64_t id) { return !g_entries.count(id); });
    std::vector<std::uint64_t> ids = g_order;
    for (auto id : ids) {
        Entry* e = FindEntry(id);
        if (!e || e->cancelled) continue;
        if (Ready(e->h.promise().wait, fixedPhase)) Resume(id);
    }
}

}  // namespace

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& ex) {
        LogError(std::string("routine failed: ") + ex.what());
    } catch (...) {
        LogError("routine failed");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::await_suspend(Handle parent) {
    Entry* pe = FindEntry(g_resuming);
    const Component* owner = pe ? pe->owner : parent.promise().owner;
    Handle child = release();
    child.promise().owner = const_cast<Component*>(owner);
    std::uint64_t id = ++g_nextId;
    AddEntry({id, child, owner, g_resuming});
    if (!Resume(id)) return false;  // finished at once: the parent goes straight on
    parent.promise().wait.kind = RoutineWait::Kind::Child;
    parent.promise().wait.child = id;
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = realtime ? RoutineWait::Kind::RealTime : RoutineWait::Kind::GameTime;
    w.until = (realtime ? Time::realtimeSinceStartup : Time::time) + seconds;
}

void WaitNextFrame::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = RoutineWait::Kind::NextFrame;
    w.afterFrame = Time::frameCount;
}

void WaitNextFixedStep::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = RoutineWait::Kind::NextFixedStep;
    w.afterFixed = Time::fixedStepCount;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& w = h.promise().wait;
    w.kind = RoutineWait::Kind::Predicate;
    w.predicate = predicate;
}

bool RoutineHandle::running() const { return id != 0 && Routines::Running(id); }

RoutineHandle Routines::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    h.promise().owner = owner;
    std::uint64_t id = ++g_nextId;
    AddEntry({id, h, owner, 0});
    if (!Resume(id)) return {id};
    return {id};
}

void Routines::Stop(const RoutineHandle& handle) {
    if (handle.id) DestroyEntry(handle.id);
}

void Routines::StopOwnedBy(const Component* owner) {
    if (!owner) return;
    auto it = g_byOwner.find(owner);
    if (it == g_byOwner.end()) return;
    std::vector<std::uint64_t> ids(it->second.begin(), it->second.end());
    std::sort(ids.begin(), ids.end());  // a fixed order: frames' destructors may have side effects
    for (auto id : ids) DestroyEntry(id);
}

bool Routines::Running(std::uint64_t id) {
    Entry* e = FindEntry(id);
    return e && !e->cancelled;
}
void Routines::TickFrame() { Tick(false); }
void Routines::TickFixed() { Tick(true); }
size_t Routines::Count() { return g_entries.size(); }

void Routines::StopAll() {
    std::vector<std::uint64_t> ids = g_order;
    for (auto id : ids) DestroyEntry(id);
    g_order.clear();
}

}  // namespace engine
