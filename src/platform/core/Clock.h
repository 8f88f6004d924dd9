// The local wall-clock time as text, for time stamps in file names and records; scripts may set it.
#pragma once
#include <ctime>
#include <string>

namespace engine {

// Now, in local time, through strftime with the given format.
std::string LocalTimeText(const char* format);
// A moment (seconds since the epoch) in local time, through strftime.
std::string LocalTimeText(std::time_t t, const char* format);

// The wall clock the game reads (seconds since the epoch): the system's, moved by an offset that a
// script or test sets, so "20:30" can be had at any hour. The offset is kept until reset.
class Clock {
public:
    static std::time_t Now();
    // Local "YYYY-MM-DD HH:MM[:SS]" becomes now; false (clock unchanged) for text that does not parse.
    static bool SetLocalNow(const std::string& text);
    static void Reset();
};

}  // namespace engine
