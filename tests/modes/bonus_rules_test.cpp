// The bonus stage's rules: counts, hardness, drawn values, rock bursts and when a contact counts, as case tables.
#include "modes/BonusStageRules.h"
#include "battle/CoinRules.h"
#include <gtest/gtest.h>

using namespace bonus_rules;

TEST(BonusRules, CountsAndHardnessNeverBelowOne) {
    struct Case {
        int param, count, hardness;
    } cases[] = {{0, 1, 1}, {-3, 1, 1}, {1, 1, 1}, {10, 10, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(ObjectCount(c.param), c.count) << c.param;
        EXPECT_EQ(Hardness(c.param), c.hardness) << c.param;
    }
}

TEST(BonusRules, DrawnValuesExcludeTheMaximumAndNeverGoBelowTheMinimum) {
    auto highest = [](int n) { return n - 1; };
    auto lowest = [](int) { return 0; };
    struct Case {
        int min, max, high, low;
    } cases[] = {
        {30, 50, 49, 30},  // the maximum itself is never drawn
        {65, 65, 65, 65},  // equal: every object is worth that value
        {40, 20, 40, 40},  // max below min: the minimum
        {0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DrawValue(c.min, c.max, highest), c.high) << c.min << ".." << c.max;
        EXPECT_EQ(DrawValue(c.min, c.max, lowest), c.low) << c.min << ".." << c.max;
    }
}

TEST(BonusRules, OfferDrawsOneValuePerObjectAndShowsTheDoubledTotal) {
    auto lowest = [](int) { return 0; };
    RewardParams rock{true, 0, 65, 65, 50, 1, 20};
    Rewards r = DrawRewards(rock, lowest);
    EXPECT_EQ(r.rocks, std::vector<int>({65}));  // a rock count of 0 places one rock
    EXPECT_TRUE(r.coins.empty());                 // no loose coins with rocks
    EXPECT_EQ(r.ClearPay(), 130);

    RewardParams chest{false, 2, 30, 30, 3, 5, 5};
    r = DrawRewards(chest, lowest);
    EXPECT_EQ(r.rocks, std::vector<int>({30, 30}));
    EXPECT_EQ(r.coins, std::vector<int>({5, 5, 5}));
    EXPECT_EQ(r.ClearPay(), 2 * (60 + 15));
    EXPECT_EQ(ValueAt(r.coins, 3), 0);  // an object past the drawn list is worth nothing, not garbage
}

TEST(BonusRules, RockBurstsFollowTheExplosionPercentage) {
    struct Case {
        int e, min, max;
        float strength;
    } cases[] = {
        {100, 3, 7, 6.0f},
        {50, 2, 4, 4.5f},   // 1.5 and 3.5 round to the even 2 and 4
        {150, 4, 10, 7.5f}, // 4.5 rounds to 4, 10.5 to 10
        {0, 0, 0, 3.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pieces(c.e).min, c.min) << c.e;
        EXPECT_EQ(Pieces(c.e).max, c.max) << c.e;
        EXPECT_FLOAT_EQ(PieceStrength(c.e), c.strength) << c.e;
    }
}

TEST(BonusRules, ContactsCountAtMostEveryTenthOfASecondAndPushEveryHalf) {
    // One object of hardness 5, contacts at these physics times (all with a contact point, vibration on).
    HitClock clock;
    int hardness = 5;
    struct Step {
        float t;
        bool counted, push, vibrate;
        int left;
    } steps[] = {
        {1.00f, true, true, true, 4},
        {1.05f, false, false, false, 4},  // 0.05 s later: the same hit
        {1.20f, true, false, false, 3},   // a hit, but too soon to push again
        {1.45f, true, false, false, 2},
        {1.56f, true, true, true, 1},     // more than 0.5 s after the last push
        {1.72f, true, true, true, 0},     // the breaking hit always pushes
    };
    for (const Step& s : steps) {
        HitOutcome o = Contact(clock, hardness, s.t, true, true);
        EXPECT_EQ(o.counted, s.counted) << s.t;
        EXPECT_EQ(o.push, s.push) << s.t;
        EXPECT_EQ(o.vibrate, s.vibrate) << s.t;
        EXPECT_EQ(hardness, s.left) << s.t;
    }
    EXPECT_TRUE(Contact(clock, hardness = 1, 9.0f, true, false).broke);  // hardness 1: one hit breaks it
    EXPECT_FALSE(Contact(clock, hardness = 3, 20.0f, false, true).counted);  // no contact point: ignored
    EXPECT_EQ(hardness, 3);
}

TEST(BonusRules, ClearDoublesTheGatheredCoinsAndTimeOverPaysThemOnce) {
    using coin_rules::BattleKind;
    EXPECT_EQ(coin_rules::ForWin(BattleKind::BonusStage, 130, false, nullptr, 70, 100).coins, 260);
    EXPECT_EQ(coin_rules::ForLoss(BattleKind::BonusStage, 130), 130);
}
