// The reminder's time of day from its parameter text ("19:00"): both the facade's planner and the template's back-end read it so.
#pragma once
#include <string>

struct ReminderTime {
    int hour = 0;
    int minute = 0;
    // Hours before the first ":", minutes after it; a part that does not parse is 0 and each is clamped
    // (hour 0..23, minute 0..59), so "25:70" is 23:59 and "abc" midnight.
    static ReminderTime Parse(const std::string& text);
};
