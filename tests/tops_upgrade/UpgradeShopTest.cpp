// Upgrade price sets and the buy, grant and refund rules on a small price fixture.
#include "common/FreshRun.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/UpgradePrices.h"
#include <gtest/gtest.h>

using Quorvane::DataConfig;
using UpgradeShop::BuyResult;

namespace {

// Prices for two small sets are parsed from this text, and levels and coins are then set straight
// into Data before each shop call. The length of a price list is also the highest level of that
// upgrade, which settles when buying and granting stop. Levels, coins, the chosen price set and
// the mission counters are all global, so the fixture starts each test from a fresh run.
const char* kPrices = R"({"data": [
  {"upgradePriceId": "0", "speedPrices": [15, 20, 30], "powerPrices": [20, 25], "inkPrices": [10]},
  {"upgradePriceId": "B", "speedPrices": [1], "powerPrices": [], "inkPrices": [2, 3]}]})";

// Holds the parsed prices; member initialisers run before SetUp, so the parsing itself does not
// rely on the fresh run.
class UpgradeShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshRun(QV_TEST_ASSETS);
        DataConfig::DataConfigMode(1);
        DataConfig::EnableDailyMission(true);  // the counters only keep while missions run
    }
    UpgradePrices prices = UpgradePrices::Parse(kPrices);
};

TEST_F(UpgradeShopTest, UnknownSetFallsBackToTheFirstAndStoresItsId) {
    DataConfig::DataConfigMode(1);
    DataConfig::UpgradePriceId("B");
    EXPECT_EQ(prices.GetTypePrices(UpgradeType::INK), (std::vector<int>{2, 3}));
    // An unknown id gives the prices of the first set and also overwrites the stored id with "0".
    DataConfig::UpgradePriceId("nope");
    EXPECT_EQ(prices.GetTypePrices(UpgradeType::SPEED), (std::vector<int>{15, 20, 30}));
    EXPECT_EQ(DataConfig::UpgradePriceId(), "0");
    EXPECT_TRUE(UpgradePrices::Parse("{not json").GetTypePrices(UpgradeType::SPEED).empty());
    // Without prices the top level is 0, so a purchase is refused as already at the maximum.
    EXPECT_EQ(UpgradeShop::Buy(UpgradeType::SPEED, UpgradePrices{}), BuyResult::AtMax);
}

TEST_F(UpgradeShopTest, ShippedPricesRiseOverEveryLevel) {
    UpgradePrices shipped = UpgradePrices::Load();
    for (UpgradeType t : {UpgradeType::SPEED, UpgradeType::POWER, UpgradeType::INK}) {
        std::vector<int> list = shipped.GetTypePrices(t);
        ASSERT_GE(list.size(), 20u) << UpgradeShop::Name(t);
        // Strictly rising: two equal prices in a row fail as well.
        for (size_t i = 1; i < list.size(); ++i) EXPECT_GT(list[i], list[i - 1]) << UpgradeShop::Name(t) << " level " << i;
    }
}

TEST_F(UpgradeShopTest, EveryPressCountsAndOnlyAffordableLevelsAreBought) {
    // Level and coins are the state before the press; result, coinsAfter and levelAfter are what
    // it must leave.
    struct Case { UpgradeType type; int level, coins; BuyResult result; int coinsAfter, levelAfter; };
    const Case cases[] = {
        {UpgradeType::SPEED, 0, 15, BuyResult::Bought, 0, 1},  // exactly enough
        {UpgradeType::SPEED, 1, 19, BuyResult::NotEnoughCoins, 19, 1},
        {UpgradeType::POWER, 1, 500, BuyResult::Bought, 475, 2},
        {UpgradeType::POWER, 2, 500, BuyResult::AtMax, 500, 2},
        {UpgradeType::INK, 1, 500, BuyResult::AtMax, 500, 1},
    };
    int presses = 0;
    for (const Case& c : cases) {
        // Only the upgrade under test is set; the other levels stay as earlier rows left them.
        if (c.type == UpgradeType::SPEED) Data::UpgradeSpeedLevel(c.level);
        if (c.type == UpgradeType::POWER) Data::UpgradePowerLevel(c.level);
        if (c.type == UpgradeType::INK) Data::UpgradeInkLevel(c.level);
        Data::CurrentCoin(c.coins);
        EXPECT_EQ(UpgradeShop::Buy(c.type, prices), c.result) << UpgradeShop::Name(c.type) << c.level;
        EXPECT_EQ(Data::CurrentCoin(), c.coinsAfter);
        EXPECT_EQ(Data::CurrentUICoin, c.result == BuyResult::Bought ? c.coinsAfter : Data::CurrentUICoin);
        EXPECT_EQ(UpgradeShop::GetUpgradeLevel(c.type), c.levelAfter);
        // The counter goes up for refused presses too, so it follows the row number.
        EXPECT_EQ(Data::DailyMissionScore().Upgrade.Any, ++presses);
    }
    // Two speed rows, two power rows and one ink row, whatever their results.
    EXPECT_EQ(Data::DailyMissionScore().Upgrade.Speed, 2);
    EXPECT_EQ(Data::DailyMissionScore().Upgrade.Power, 2);
    EXPECT_EQ(Data::DailyMissionScore().Upgrade.Ink, 1);
}

TEST_F(UpgradeShopTest, FreeLevelStopsAtTheMaximum) {
    Data::UpgradeInkLevel(0);
    // Ink has a single price, so level 1 is its maximum and the second grant fails.
    EXPECT_TRUE(UpgradeShop::Grant(UpgradeType::INK, prices));
    EXPECT_EQ(Data::UpgradeInkLevel(), 1);
    EXPECT_FALSE(UpgradeShop::Grant(UpgradeType::INK, prices));
    EXPECT_EQ(Data::UpgradeInkLevel(), 1);
    // The refused grant is not counted, unlike a refused purchase.
    EXPECT_EQ(Data::DailyMissionScore().Upgrade.Ink, 1);
}

TEST_F(UpgradeShopTest, RefundIsTheBackRateOfEverythingSpent) {
    Data::UpgradeSpeedLevel(1);  // 15
    Data::UpgradePowerLevel(1);  // 20
    Data::UpgradeInkLevel(0);
    // Half of 15 + 20 is 17.5, and the fraction is dropped.
    EXPECT_EQ(UpgradeShop::Refund(prices, 50), 17);
    Data::UpgradeSpeedLevel(7);  // beyond the list: only the three listed levels cost anything
    // 15 + 20 + 30 = 65, although the level says seven.
    EXPECT_EQ(UpgradeShop::Spent(prices.GetTypePrices(UpgradeType::SPEED), 7), 65);
    Data::CurrentCoin(3);
    // The refund is worked out as the argument, before ResetAll clears the levels it depends on.
    // Speed 65 and power 20 make 85, and half of that is 42 after rounding down.
    UpgradeShop::ResetAll(UpgradeShop::Refund(prices, 50));
    EXPECT_EQ(Data::CurrentCoin(), 3 + 42);
    EXPECT_EQ(Data::UpgradeSpeedLevel() + Data::UpgradePowerLevel() + Data::UpgradeInkLevel(), 0);
    // With all levels at zero nothing counts as spent, so a second refund pays nothing.
    EXPECT_EQ(UpgradeShop::Refund(prices, 50), 0);
}

}  // namespace
