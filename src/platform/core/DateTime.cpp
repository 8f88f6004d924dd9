// The offset clock behind engine::DateTime.
#include "platform/core/DateTime.h"
#include <cctype>
#include <limits>

namespace engine::DateTime {
namespace {
// Holds one offset that is added to the system clock at each reading, so a shifted time keeps
// running at the normal rate. ParseShift only turns text into a duration and leaves the offset
// alone.
Clock::duration g_offset{0};
}

Clock::time_point Now() { return Clock::now() + g_offset; }
void SetNow(Clock::time_point t) { g_offset = t - Clock::now(); }
void Advance(Clock::duration d) { g_offset += d; }
void Reset() { g_offset = Clock::duration{0}; }
Clock::duration Offset() { return g_offset; }

std::optional<Clock::duration> ParseShift(const std::string& text) {
    if (text.size() < 2) return std::nullopt;
    std::size_t i = 0;
    int sign = 1;
    if (text[0] == '+' || text[0] == '-') {
        sign = text[0] == '-' ? -1 : 1;
        i = 1;
    }
    long long n = 0;
    std::size_t digits = 0;
    // A shift past a few centuries is a typo, and beyond that the clock's 64-bit count would overflow.
    constexpr long long kMaxSeconds = 100LL * 366 * 24 * 3600;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        n = n * 10 + (text[i] - '0');
        // Checking after each digit stops a long number well before n itself could overflow.
        if (n > kMaxSeconds) return std::nullopt;
        ++i;
        ++digits;
    }
    // Exactly one character must follow the digits: "25h" stops at index 2 of 3, while "25" and
    // "25hm" fail.
    if (digits == 0 || i + 1 != text.size()) return std::nullopt;
    long long perUnit = 0;
    switch (text[i]) {
        case 's': perUnit = 1; break;
        case 'm': perUnit = 60; break;
        case 'h': perUnit = 3600; break;
        case 'd': perUnit = 86400; break;
        default: return std::nullopt;
    }
    // Dividing the limit avoids an oversized product; for days it gives 36600, so "36601d" is
    // refused.
    if (n > kMaxSeconds / perUnit) return std::nullopt;
    return std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(sign * n * perUnit));
}

}  // namespace engine::DateTime
