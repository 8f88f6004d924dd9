// The one local date-and-time text format of every stored time stamp.
#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace DateTimeText {

using Clock = std::chrono::system_clock;

// "YYYY-MM-DD HH:MM:SS" in local time: written and read back by the same code, so any key that
// stores a time stamp round-trips whatever the device's regional settings are.
std::string Format(Clock::time_point t);
// None for a text of another format and for a time the clock cannot hold.
std::optional<Clock::time_point> Parse(const std::string& text);
std::string Now();

}  // namespace DateTimeText
