// The local wall-clock time as text, for time stamps in file names and records.
#pragma once
#include <string>

namespace engine {

// Now, in local time, through strftime with the given format.
std::string LocalTimeText(const char* format);

}  // namespace engine
