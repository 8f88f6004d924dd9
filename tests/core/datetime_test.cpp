// The game's date-time service: clock shifts parse strictly, and a set or moved clock keeps running from there.
#include "platform/core/DateTime.h"
#include <gtest/gtest.h>

using namespace std::chrono;
namespace dt = engine::DateTime;

TEST(DateTime, ShiftsParseOnlyAsSignedWholeNumbersWithAUnit) {
    struct Case { const char* text; std::optional<long long> seconds; };
    const Case cases[] = {
        {"+25h", 25 * 3600}, {"-30m", -30 * 60}, {"+2d", 2 * 86400}, {"45s", 45}, {"+0h", 0},
        {"", std::nullopt}, {"+", std::nullopt}, {"h", std::nullopt}, {"+1.5h", std::nullopt}, {"+1hh", std::nullopt},
        {"+1w", std::nullopt}, {"+ 1h", std::nullopt}, {"--1h", std::nullopt},
        {"+99999999999999999999d", std::nullopt},  // would overflow the clock's count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = dt::ParseShift(c.text);
        ASSERT_EQ(d.has_value(), c.seconds.has_value());
        if (d) {
            EXPECT_EQ(duration_cast<seconds>(*d).count(), *c.seconds);
        }
    }
}

TEST(DateTime, SetAndAdvanceMoveNowAndResetReturnsToTheDeviceClock) {
    dt::Reset();
    const auto target = dt::Clock::from_time_t(1700000000);
    dt::SetNow(target);
    auto now = dt::Now();
    EXPECT_GE(now, target);
    EXPECT_LT(now - target, minutes(1));  // it runs on from the set time
    dt::Advance(hours(25));
    EXPECT_GE(dt::Now() - target, hours(25));
    dt::Advance(-hours(30));
    EXPECT_LT(dt::Now(), target);  // a clock set back is allowed; the rules that read it must cope
    dt::Reset();
    EXPECT_EQ(dt::Offset(), dt::Clock::duration{0});
}
