// Local wall-clock time as text.
#include "platform/core/Clock.h"
#include <ctime>

namespace engine {
// Formats local time through a 64-byte buffer; a result that does not fit with its terminator
// comes back as an empty string.
std::string LocalTimeText(const char* format) { return LocalTimeText(std::time(nullptr), format); }

std::string LocalTimeText(std::time_t t, const char* format) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

}  // namespace engine
