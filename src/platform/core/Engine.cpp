// One frame of the game loop, with fixed physics steps drawn from an accumulator of game time.
#include "platform/core/Engine.h"
#include "platform/core/Services.h"
#include "platform/core/EventBus.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include <algorithm>

namespace engine {
namespace {
// Drives a frame in a fixed order: clocks and input, then as many fixed steps as the saved-up
// scaled time pays for, then updates, routines, tweens, drawing and finally destruction and scene
// work. Time too short for a whole step stays in the accumulator for the next frame.
double g_accumulator = 0.0;
}

FrameHooks& Engine::Hooks() {
    static FrameHooks hooks;
    return hooks;
}

void Engine::RunFrame(float unscaledDt) {
    FrameHooks& h = Hooks();
    ++Time::frameCount;
    Time::unscaledDeltaTime = unscaledDt;
    Time::unscaledTime += unscaledDt;
    Time::realtimeSinceStartup += unscaledDt;
    for (auto& fn : h.beginFrame) fn();

    // The cap comes before the scale and limits game time only; the unscaled clocks above take the
    // full frame. A negative scale counts as zero.
    float scaled = std::min(unscaledDt, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    Time::deltaTime = scaled;
    Time::time += scaled;

    World::RunStarts();
    g_accumulator += scaled;
    const double step = Time::fixedDeltaTime;
    // A tiny tolerance keeps 1/60 s frames from drifting into an extra or a missing step.
    while (step > 0.0 && g_accumulator + 1e-7 >= step) {
        g_accumulator -= step;
        Time::inFixedTimeStep = true;
        // Code run inside a step reads the step length as its delta; the frame's own value is put
        // back after the loop.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += step;
        World::RunFixedUpdate();
        for (auto& fn : h.physicsStep) fn(Time::fixedDeltaTime);
        ++Time::fixedStepCount;
        for (auto& fn : h.afterPhysics) fn();
        Routines::TickFixed();
        Time::inFixedTimeStep = false;
    }
    // The tolerance can let a step take slightly more than was saved, leaving a tiny negative
    // rest.
    if (g_accumulator < 0.0) g_accumulator = 0.0;
    // The share of the next step already saved up: 0.005 left of a 0.02 step gives 0.25.
    Time::fixedStepFraction = step > 0.0 ? static_cast<float>(std::min(1.0, g_accumulator / step)) : 0.0f;
    Time::deltaTime = scaled;

    // A second pass, for components that became ready during the fixed steps.
    World::RunStarts();
    World::RunUpdate();
    Routines::TickFrame();
    World::RunLateUpdate();
    for (auto& fn : h.tweens) fn(scaled);
    for (auto& fn : h.render) fn();
    for (auto& fn : h.ui) fn();
    for (auto& fn : h.endFrame) fn();
    World::FlushDestroys();
    SceneManager::EndOfFrame();
}

// Registered hooks stay in place; only the running state is cleared.
void Engine::Reset() {
    Routines::StopAll();
    World::Reset();
    Services::ClearAll();
    Time::Reset();
    g_accumulator = 0.0;
    quitRequested = false;
}

}  // namespace engine
