// Setting the game's date and time from the command line and from scripts (--clock, "clock").
#pragma once
#include <string>

namespace app {

// A shift from the game's current time ("+25h", "-30m", "+2d") or a local date and time
// ("2026-12-24 09:00:00", a T in place of the space works too). False with a message otherwise,
// and the clock is left as it was. A change is logged as a "clock" event with the new time.
bool SetClock(const std::string& text, std::string& error);

}  // namespace app
