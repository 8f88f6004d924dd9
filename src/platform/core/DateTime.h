// The device's local date and time as the game sees it: the system clock, moved by a settable offset for tests and scripts.
#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace engine::DateTime {

using Clock = std::chrono::system_clock;

// The system clock plus the offset; every daily rule (missions, free plays, reminders) reads this
// instead of the system clock, so one setting moves them all together.
Clock::time_point Now();
// From here on Now() runs on from t.
void SetNow(Clock::time_point t);
// Moves Now() by d (negative: back); the clock keeps running.
void Advance(Clock::duration d);
// Back to the plain system clock.
void Reset();
// How far Now() stands from the system clock.
Clock::duration Offset();

// "+25h", "-90m", "+2d", "30s": a signed whole number and one unit; none for anything else.
std::optional<Clock::duration> ParseShift(const std::string& text);

}  // namespace engine::DateTime
