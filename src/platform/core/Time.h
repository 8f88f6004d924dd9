// Game time, real time and the time scale; the fixed physics step is 0.02 s of game time.
#pragma once
#include <cstdint>

namespace engine {

struct Time {
    static inline float deltaTime = 0.0f;          // scaled; inside FixedUpdate it is fixedDeltaTime
    static inline float unscaledDeltaTime = 0.0f;
    static inline float timeScale = 1.0f;
    static inline double time = 0.0;               // game time since start
    static inline double unscaledTime = 0.0;
    static inline double realtimeSinceStartup = 0.0;
    static inline double fixedTime = 0.0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // caps the catch-up after a stall
    static inline std::int64_t frameCount = 0;
    static inline std::int64_t fixedStepCount = 0;
    static inline bool inFixedTimeStep = false;
    // How far the frame has got from the last fixed step towards the next one (0..1).
    static inline float fixedStepFraction = 0.0f;

    static void Reset();
};

}  // namespace engine
