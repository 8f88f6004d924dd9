// The local wall-clock time as text, for time stamps in file names and records.
#pragma once
#include <ctime>
#include <string>

namespace engine {

// Now, in local time, through strftime with the given format.
std::string LocalTimeText(const char* format);
// A moment (seconds since the epoch) in local time, through strftime.
std::string LocalTimeText(std::time_t t, const char* format);

}  // namespace engine
