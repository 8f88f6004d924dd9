// A process-wide bus keyed by event type; a subscription ends when its token is dropped.
#pragma once
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class EventBus {
public:
    using Token = std::shared_ptr<void>;

    template <class E>
    static Token Subscribe(std::function<void(const E&)> fn) {
        auto holder = std::make_shared<std::function<void(const E&)>>(std::move(fn));
        Slots()[typeid(E)].push_back(std::weak_ptr<void>(holder));
        return holder;
    }

    template <class E>
    static void Raise(const E& event) {
        auto it = Slots().find(typeid(E));
        if (it == Slots().end()) return;
        auto snapshot = it->second;  // listeners may unsubscribe while we deliver
        for (auto& w : snapshot)
            if (auto s = w.lock()) (*static_cast<std::function<void(const E&)>*>(s.get()))(event);
        Prune(it->second);
    }

    static void Clear() { Slots().clear(); }

private:
    static std::unordered_map<std::type_index, std::vector<std::weak_ptr<void>>>& Slots() {
        static std::unordered_map<std::type_index, std::vector<std::weak_ptr<void>>> slots;
        return slots;
    }
    static void Prune(std::vector<std::weak_ptr<void>>& v) {
        std::erase_if(v, [](const std::weak_ptr<void>& w) { return w.expired(); });
    }
};

// A multicast callback list, for the plain events of the game's holders (C#-style `event`).
template <class... A>
class Event {
public:
    using Fn = std::function<void(A...)>;
    int Add(Fn fn) { fns_.push_back({++next_, std::move(fn)}); return next_; }
    void Remove(int id) { std::erase_if(fns_, [id](auto& p) { return p.first == id; }); }
    void Clear() { fns_.clear(); }
    bool HasListeners() const { return !fns_.empty(); }
    size_t Count() const { return fns_.size(); }
    void operator()(A... args) const {
        auto copy = fns_;
        for (auto& [id, fn] : copy) fn(args...);
    }

private:
    std::vector<std::pair<int, Fn>> fns_;
    int next_ = 0;
};

}  // namespace engine
