// Timed sequences as C++20 coroutines: delays read as straight-line code and run on game time.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Component;

struct RoutineWait {
    enum class Kind { None, NextFrame, NextFixedStep, GameTime, RealTime, Predicate, Child };
    Kind kind = Kind::None;
    double until = 0.0;
    std::int64_t afterFrame = 0;
    std::int64_t afterFixed = 0;
    std::function<bool()> predicate;
    std::uint64_t child = 0;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    bool running() const;
    explicit operator bool() const { return running(); }
};

class Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        RoutineWait wait;
        Component* owner = nullptr;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();
    Handle release() { auto h = h_; h_ = nullptr; return h; }

    // Awaiting a routine runs it as a child under the same owner; the parent resumes when it ends.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle h_ = nullptr;
};

// Awaitables.
struct WaitSeconds {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitSeconds Wait(double seconds) { return {seconds, false}; }
inline WaitSeconds WaitRealtime(double seconds) { return {seconds, true}; }

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitNextFrame NextFrame() { return {}; }

struct WaitNextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline WaitNextFixedStep NextFixedStep() { return {}; }

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Capture only trivially destructible values (pointers, ids, numbers) in the predicate: GCC 12 destroys
// the temporaries of a co_await operand twice when they own something (a shared_ptr, say).
inline WaitUntil Until(std::function<bool()> predicate) { return {std::move(predicate)}; }

class Routines {
public:
    // Starts a routine (runs it at once up to its first wait). Owner may be null for free routines.
    static RoutineHandle Start(Routine routine, Component* owner = nullptr);
    static void Stop(const RoutineHandle& handle);
    static void StopOwnedBy(const Component* owner);
    static bool Running(std::uint64_t id);
    // Called by the frame loop: after Update (frame waits) and after each physics step (fixed waits).
    static void TickFrame();
    static void TickFixed();
    static void StopAll();
    static size_t Count();
};

}  // namespace engine
