// The game's process-wide event bus, keyed by the event's exact type.
#include "tops/EventDispatcher.h"
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {
// Keeps a table from event type to listeners in the order they were added. Add hands out a handle,
// RemoveListener searches the lists for it, and Raise delivers to the list of the event's dynamic
// type. There is no locking, so calls must not overlap across threads.
struct Entry {
    EventDispatcher::Handle handle;
    std::function<void(const BaseEvent&)> fn;
};
std::unordered_map<std::type_index, std::vector<Entry>>& Table() {
    // Built on first use, so a listener added during static initialisation still finds a live
    // table.
    static std::unordered_map<std::type_index, std::vector<Entry>> t;
    return t;
}
EventDispatcher::Handle nextHandle = 0;

bool Registered(const std::vector<Entry>& list, EventDispatcher::Handle h) {
    return std::any_of(list.begin(), list.end(), [h](const Entry& e) { return e.handle == h; });
}
}  // namespace

EventDispatcher::Handle EventDispatcher::Add(std::type_index type, std::function<void(const BaseEvent&)> fn) {
    // The first handle is 1. Clear leaves the counter alone, so an old handle cannot match a later
    // listener.
    Handle h = ++nextHandle;
    Table()[type].push_back({h, std::move(fn)});
    return h;
}

void EventDispatcher::RemoveListener(Handle handle) {
    if (handle == 0) return;
    for (auto& [type, list] : Table())
        std::erase_if(list, [handle](const Entry& e) { return e.handle == handle; });
}

void EventDispatcher::Raise(const BaseEvent& event) {
    auto it = Table().find(typeid(event));
    if (it == Table().end()) return;
    // Listeners may add or remove listeners while we deliver: walk a copy, re-check membership.
    std::vector<Entry> snapshot = it->second;
    for (auto& e : snapshot) {
        // Looked up again for each listener, because the previous one may have changed the table
        // and made the iterator invalid.
        auto now = Table().find(typeid(event));
        if (now == Table().end() || !Registered(now->second, e.handle)) continue;
        e.fn(event);
    }
}

int EventDispatcher::ListenerCount() {
    size_t n = 0;
    for (auto& [type, list] : Table()) n += list.size();
    return static_cast<int>(n);
}

void EventDispatcher::Clear() { Table().clear(); }
