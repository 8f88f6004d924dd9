// Mystery gauge rules: the fast then slow additions, the stop at 100 and the figures the label steps through.
#include "progression/MysteryGauge.h"
#include <gtest/gtest.h>

using namespace mystery_gauge;

TEST(MysteryGauge, AdditionSwitchesToTheSlowValueAfterTheSwitchCount) {
    struct Case { int unlocks; int expected; };
    for (const Case& c : {Case{0, 34}, Case{1, 34}, Case{2, 17}, Case{3, 17}}) {
        SCOPED_TRACE(c.unlocks);
        EXPECT_EQ(Addition(c.unlocks, 34, 17, 2), c.expected);
    }
}

TEST(MysteryGauge, FillStopsAtAHundredAndNeverGoesDown) {
    struct Case { int percent; int addition; int after; int gain; };
    const Case cases[] = {
        {80, 34, 100, 20}, {0, 34, 34, 34}, {68, 34, 100, 32}, {100, 34, 100, 0},
        {50, -20, 50, 0},   // a bad remote value does not take away what was earned
        {150, 10, 100, 0},  // a stored figure out of range reads as full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + "+" + std::to_string(c.addition));
        Fill f = Add(c.percent, c.addition);
        EXPECT_EQ(f.after, c.after);
        EXPECT_EQ(f.gain, c.gain);
    }
    // Three wins at the fast rate fill it; six at the slow rate.
    int p = 0, wins = 0;
    while (p < 100) p = Add(p, 17).after, ++wins;
    EXPECT_EQ(wins, 6);
}

TEST(MysteryGauge, FiguresStepByTheWholeFifteenthThenShowTheExactValue) {
    std::vector<int> f = Figures(Add(0, 34));
    ASSERT_EQ(f.size(), 16u);
    EXPECT_EQ(f.front(), 2);
    EXPECT_EQ(f[14], 30);  // fifteen steps of 2
    EXPECT_EQ(f.back(), 34);
    std::vector<int> small = Figures(Add(90, 34));  // a gain of 10 holds, then jumps
    EXPECT_EQ(small[14], 90);
    EXPECT_EQ(small.back(), 100);
}
