// The game's process-wide event bus: listeners register per event type and hear only that exact type.
#pragma once
#include <cstdint>
#include <functional>
#include <typeindex>

class BaseEvent {
public:
    virtual ~BaseEvent() = default;
};

// The player wiped the drawing panel; tops drop what was attached to the old wing (cannons).
class ClearDrawLineEvent : public BaseEvent {};

class EventDispatcher {
public:
    using Handle = std::uint64_t;  // 0 is never a live listener

    template <class E>
    static Handle AddListener(std::function<void(const E&)> listener) {
        static_assert(std::is_base_of_v<BaseEvent, E>, "events derive from BaseEvent");
        if (!listener) return 0;
        return Add(typeid(E), [fn = std::move(listener)](const BaseEvent& e) { fn(static_cast<const E&>(e)); });
    }
    // Unknown or already removed handles do nothing.
    static void RemoveListener(Handle handle);
    // Calls, in registration order, the listeners of the event's dynamic type; a listener removed
    // by an earlier one during the same raise is not called.
    static void Raise(const BaseEvent& event);
    static int ListenerCount();
    static void Clear();

private:
    static Handle Add(std::type_index type, std::function<void(const BaseEvent&)> fn);
};
