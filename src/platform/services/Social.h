// The social SDK on the desktop: initialisation and app activation, reported to the event log.
#pragma once
#include <functional>

namespace engine {

class Social {
public:
    // Starts the SDK; onInitComplete runs once it has finished, and IsInitialized then tells whether it
    // worked. onHideUnity(false) runs when the SDK covers the game with its own screen, (true) when it gives
    // the game back; the desktop never covers it.
    static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
    static bool IsInitialized();
    // Reports the app's activation (the SDK counts launches and returns with it).
    static void ActivateApp();
    static void Reset();

    // Tests: the stand-in's next Init fails; the SDK covers (false) or uncovers (true) the game.
    static void SetInitFails(bool fails);
    static void SimulateHide(bool isGameShown);
};

}  // namespace engine
