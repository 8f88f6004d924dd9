// The social SDK on the desktop: initialisation and app activation, reported to the event log.
#pragma once
#include <functional>

namespace engine {

class Social {
public:
    // Initialises (or, when already initialised, reports activation). onHide / onShow run when the SDK
    // covers the game with its own screen and when it gives it back; the desktop never does.
    static void Initialize(std::function<void()> onHide, std::function<void()> onShow);
    static bool IsInitialized();
    static void Reset();
};

}  // namespace engine
