// The arithmetic of the result screens: advert gate, roulette, multiplier layout, coin flights, chests, coins.
#include "platform/core/Random.h"
#include "progression/ResultRules.h"
#include <climits>
#include <gtest/gtest.h>
#include <set>

using namespace results;

// Checks the arithmetic behind the result screens by plain function calls, with no panel or
// fixture. Most cases are tables of inputs and expected results. The roulette and the coin
// counters are also run in loops that feed each result back in as the next input, which shows that
// they end on the right figure. Chest rolls draw on the shared random generator, so that test
// seeds it first.
TEST(ResultRules, AdStartStageGate) {
    struct Case { std::array<int, 2> start; int level; int battle; bool expected; };
    // The start pair counts leagues from 1 while level counts from 0. For {2, 3} at level 1 the
    // leagues are equal, so the battle decides: 2 is too early and 3 is enough.
    const Case cases[] = {
        {{2, 1}, 0, 1, false},  // won battle 1 of league 1: the win panel sees CurrentSubLevel 1
        {{2, 1}, 1, 1, true},   // lost battle 1 of league 2: the loss panel sees CurrentSubLevel + 1 = 1
        {{2, 3}, 1, 2, false},
        {{2, 3}, 1, 3, true},
        {{1, 1}, 0, 1, true},
        {{1, 1}, 5, 0, true},   // any later league
        {{3, 2}, 1, 9, false},  // an earlier league never reaches it
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReachedAdStartStage(c.start, c.level, c.battle), c.expected) << c.start[0] << "-" << c.start[1] << " at " << c.level << "/" << c.battle;
}

TEST(ResultRules, RouletteCountsDownFromStartToEnd) {
    std::vector<int> shown{10};
    // NextMultiple returns 0 to say stop, which ends the loop before the 0 is stored; the end
    // value 2 is therefore the last figure shown.
    for (int m = 10; (m = NextMultiple(m, 2, false)) != 0;) shown.push_back(m);
    EXPECT_EQ(shown, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_EQ(NextMultiple(6, 2, true), 0) << "a completed advert freezes the multiplier where it is";
    EXPECT_TRUE(RouletteRuns(10, 2));
    EXPECT_FALSE(RouletteRuns(10, 1)) << "end 1: no roulette, the default multiple stays";
    // An end equal to or above the start leaves nothing to count down.
    EXPECT_FALSE(RouletteRuns(5, 5));
    EXPECT_FALSE(RouletteRuns(3, 7));
}

TEST(ResultRules, MultiplierLayoutByDigitCount) {
    MultiplierLayout two = LayoutMultiple(12);
    EXPECT_EQ(two.firstDigit, 1);
    EXPECT_EQ(two.secondDigit, 2);
    EXPECT_EQ(two.first, glm::vec2(140.0f, 7.3f));
    EXPECT_EQ(two.second, glm::vec2(215.0f, 7.3f));
    EXPECT_EQ(two.multiply, glm::vec2(70.0f, 6.5f));
    EXPECT_EQ(two.coin, glm::vec2(-26.0f, 5.0f));
    // Three digits do not get a wider layout: 105 keeps only its last digit, 5, and the second
    // digit is -1, meaning none.
    MultiplierLayout one = LayoutMultiple(105);
    EXPECT_EQ(one.firstDigit, 5);
    EXPECT_EQ(one.secondDigit, -1);
    EXPECT_EQ(one.first, glm::vec2(190.5f, 7.3f));
    EXPECT_EQ(one.multiply, glm::vec2(98.0f, 6.5f));
    EXPECT_EQ(one.coin, glm::vec2(-8.0f, 5.0f));
}

TEST(ResultRules, CoinFlightPlans) {
    struct Case { int coin, ui, speed; int numCoin, perCoin; float seconds; };
    // The gap between balance and counter is shared out in whole coins: 7 over 5 icons is 1 each,
    // with 2 left over. The flight time is 100 / speed, with speed held to 20..1000, so 5 gives 5
    // seconds and 5000 gives 0.1.
    const Case cases[] = {
        {7, 0, 100, 5, 1, 1.0f},
        {1000, 0, 100, 25, 40, 1.0f},
        {1070, 70, 100, 25, 40, 1.0f},
        {100, 0, 5, 10, 10, 5.0f},     // speed raised to 20
        {100, 0, 5000, 10, 10, 0.1f},  // speed capped at 1000
        {0, 0, 100, 5, 0, 1.0f},
        {10, 50, 100, 5, 0, 1.0f},     // a counter ahead of the balance flies nothing
    };
    for (const Case& c : cases) {
        CoinFlightPlan p = PlanCoinFlight(c.coin, c.ui, c.speed);
        EXPECT_EQ(p.numCoin, c.numCoin) << c.coin;
        EXPECT_EQ(p.perCoin, c.perCoin) << c.coin;
        EXPECT_FLOAT_EQ(p.flightSeconds, c.seconds) << c.speed;
        EXPECT_FLOAT_EQ(p.maxGap, c.seconds / 10.0f);
    }
    // Seven coins: four icons add one each, the last lands on the balance.
    CoinFlightPlan p = PlanCoinFlight(7, 0, 100);
    int counter = 0;
    // The counter goes 1, 2, 3, 4, and the last icon sets 7 instead of 5, which absorbs the
    // remainder of the division.
    for (int i = 0; i < p.numCoin; ++i) counter = CounterAfterCoin(counter, p, i == p.numCoin - 1, 7);
    EXPECT_EQ(counter, 7);
    EXPECT_EQ(CounterAfterCoin(6, p, false, 6), 6) << "never above the balance";
}

TEST(ResultRules, ChestCoinsAreTensInsideTheRange) {
    // A fixed seed repeats the same draws on each run, so the result does not depend on luck.
    engine::Random::InitState(5);
    std::set<int> league, challenge;
    for (int i = 0; i < 400; ++i) {
        league.insert(RollChestCoins({150, 210}));
        challenge.insert(RollChestCoins({550, 600}));
    }
    // Comparing whole sets catches both a value outside the range and one that never comes up,
    // including the two ends.
    EXPECT_EQ(league, (std::set<int>{150, 160, 170, 180, 190, 200, 210}));
    EXPECT_EQ(challenge, (std::set<int>{550, 560, 570, 580, 590, 600}));
}

TEST(ResultRules, CoinsNeverGoNegativeNorOverflow) {
    EXPECT_EQ(AddCoins(100, 70), 170);
    EXPECT_EQ(AddCoins(INT_MAX - 5, 70), INT_MAX);
    EXPECT_EQ(AddCoins(50, -70), 0);
    EXPECT_EQ(AddCoins(-30, 10), 10) << "a corrupt negative balance is treated as empty";
    EXPECT_EQ(MultiplyCoins(70, 10), 700);
    // The product does not fit in an int, so the limit has to be applied without first
    // overflowing.
    EXPECT_EQ(MultiplyCoins(INT_MAX / 2, 10), INT_MAX);
    EXPECT_EQ(MultiplyCoins(-70, 3), 0);
}

TEST(ResultRules, CounterTextAndTicking) {
    EXPECT_EQ(FormatCoin(5), "05");
    EXPECT_EQ(FormatCoin(0), "00");
    EXPECT_EQ(FormatCoin(1234), "1234");
    // Up: rounds up so it always moves; down: rounds down; never past the target.
    EXPECT_EQ(CounterStep(0, 100, 1.0f, 1.0f / 60.0f), 2);
    EXPECT_EQ(CounterStep(99, 100, 1.0f, 1.0f / 60.0f), 100);
    // A gap of 100 at rate 1 over 1/60 second is about 1.67. Going down, 98.33 rounds to 98;
    // cutting the step to a whole number would give 99.
    EXPECT_EQ(CounterStep(100, 0, 1.0f, 1.0f / 60.0f), 98);
    EXPECT_EQ(CounterStep(10, 10, 1.0f, 0.5f), 10);
    // The raw step here is far more than the gap, so the result has to be held at the target.
    EXPECT_EQ(CounterStep(0, 100, 5.0f, 1.0f), 100);
    int shown = 0, frames = 0;
    while (shown != 700 && frames < 10000) shown = CounterStep(shown, 700, 1.0f, 1.0f / 60.0f), ++frames;
    // The frame cap in the loop turns a counter that stalls short of 700 into a failure here
    // instead of a hang.
    EXPECT_EQ(shown, 700) << "the counter arrives";
}
