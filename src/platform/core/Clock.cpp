// Local wall-clock time as text, and the game's movable wall clock.
#include "platform/core/Clock.h"
#include <cstdio>
#include <ctime>

namespace engine {
namespace {
std::time_t g_offset = 0;
}

std::string LocalTimeText(const char* format) { return LocalTimeText(std::time(nullptr), format); }

std::string LocalTimeText(std::time_t t, const char* format) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

std::time_t Clock::Now() { return std::time(nullptr) + g_offset; }

bool Clock::SetLocalNow(const std::string& text) {
    std::tm tm{};
    int sec = 0;
    char tail = 0;
    int n = std::sscanf(text.c_str(), "%d-%d-%d%*[ T]%d:%d:%d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                        &tm.tm_min, &sec, &tail);
    if (n != 5 && n != 6) return false;
    if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour < 0 || tm.tm_hour > 23 ||
        tm.tm_min < 0 || tm.tm_min > 59 || sec < 0 || sec > 59)
        return false;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    std::time_t target = std::mktime(&tm);
    if (target == static_cast<std::time_t>(-1)) return false;
    g_offset = target - std::time(nullptr);
    return true;
}

void Clock::Reset() { g_offset = 0; }

}  // namespace engine
