// Resets the clock between runs and tests.
#include "platform/core/Time.h"

namespace engine {
void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0.0f;
    timeScale = 1.0f;
    time = unscaledTime = realtimeSinceStartup = fixedTime = 0.0;
    fixedDeltaTime = 0.02f;
    frameCount = fixedStepCount = 0;
    inFixedTimeStep = false;
    fixedStepFraction = 0.0f;
}
}  // namespace engine
