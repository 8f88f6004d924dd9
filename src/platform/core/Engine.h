// The frame loop: input, scaled time, fixed steps, updates, routines, tweens, render, UI, end of frame.
#pragma once
#include <functional>
#include <vector>

namespace engine {

// Subsystems hook themselves into the loop so the core needs none of them (and tests can run bare).
struct FrameHooks {
    std::vector<std::function<void()>> beginFrame;       // input polling
    std::vector<std::function<void(float)>> physicsStep;  // one fixed step of dt
    std::vector<std::function<void()>> afterPhysics;      // contact dispatch
    std::vector<std::function<void(float)>> tweens;       // scaled dt
    std::vector<std::function<void()>> render;
    std::vector<std::function<void()>> ui;
    std::vector<std::function<void()>> endFrame;
    std::vector<std::function<void()>> sceneUnload;       // before a scene's objects go
};

class Engine {
public:
    static FrameHooks& Hooks();
    // Runs one frame of unscaledDt real seconds.
    static void RunFrame(float unscaledDt);
    static void Reset();  // tests: clear objects, routines, scenes, time
    static inline bool quitRequested = false;
};

}  // namespace engine
