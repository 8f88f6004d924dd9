// Local date-time text: strftime out, strptime back in.
#include "state/DateTimeText.h"
#include "platform/core/DateTime.h"
#include <ctime>

namespace DateTimeText {
namespace {
constexpr const char* kFormat = "%Y-%m-%d %H:%M:%S";
}

std::string Format(Clock::time_point t) {
    std::time_t tt = Clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, kFormat, &tm);
    return buf;
}

std::optional<Clock::time_point> Parse(const std::string& text) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), kFormat, &tm);
    if (!end || *end != '\0') return std::nullopt;
    tm.tm_isdst = -1;  // let the C library decide, as it did when the text was written
    std::time_t tt = std::mktime(&tm);
    if (tt == static_cast<std::time_t>(-1)) return std::nullopt;
    // The clock counts nanoseconds in 64 bits (about the years 1678 to 2262); a stamp outside that
    // cannot be a real one and would overflow the conversion.
    using std::chrono::seconds;
    constexpr auto lo = std::chrono::duration_cast<seconds>(Clock::time_point::min().time_since_epoch()).count() + 1;
    constexpr auto hi = std::chrono::duration_cast<seconds>(Clock::time_point::max().time_since_epoch()).count() - 1;
    if (tt < lo || tt > hi) return std::nullopt;
    return Clock::from_time_t(tt);
}

std::string Now() { return Format(engine::DateTime::Now()); }

}  // namespace DateTimeText
