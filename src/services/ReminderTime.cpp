// Parsing the reminder's time-of-day text.
#include "services/ReminderTime.h"
#include <algorithm>
#include <charconv>

namespace {
int PartOr0(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole part must be digits: "7pm" gives 0, not 7.
    return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}
}  // namespace

ReminderTime ReminderTime::Parse(const std::string& text) {
    auto colon = text.find(':');
    ReminderTime t;
    // Without a colon substr takes the whole text, so "7" is 7:00. In "7:30:15" the minute part
    // "30:15" fails and becomes 0.
    t.hour = std::clamp(PartOr0(text.substr(0, colon)), 0, 23);
    t.minute = colon == std::string::npos ? 0 : std::clamp(PartOr0(text.substr(colon + 1)), 0, 59);
    return t;
}
