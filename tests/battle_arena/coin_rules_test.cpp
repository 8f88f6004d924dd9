// What a decided battle pays, by kind of battle and (for challenge stages) by the stage's first-clear reward.
#include "battle/CoinRules.h"
#include <gtest/gtest.h>

namespace {
using coin_rules::BattleKind;
using Type = ChallengeStageLevelData::InitialRewardType;

// Only type and coinWin are filled in; the other fields keep what InitialReward's own
// initialisation gives them.
ChallengeStageLevelData::InitialReward Reward(Type type, int coins) {
    ChallengeStageLevelData::InitialReward r;
    r.type = type;
    r.coinWin = coins;
    return r;
}

TEST(CoinRules, WinsPayByKindAndFirstClearReward) {
    constexpr int kCoinWin = 70, kChallengeCoinWin = 200;
    // The rows below hold the addresses of these four rewards, so they have to outlive the cases
    // array.
    const auto none = Reward(Type::None, 0), coin = Reward(Type::Coin, 500), skin = Reward(Type::Skin, 0),
               skinWithCoins = Reward(Type::Skin, 300);
    // The bonus row with 35 gathered expects 70, the same figure as kCoinWin. The row with 0
    // gathered is therefore the one that tells doubling from a flat win payment. A null reward
    // stands for a stage without a table row and is also passed for battles that are not
    // challenges. With taken set, the 500 coin reward is ignored and the ordinary 200 is paid.
    struct Case {
        const char* what;
        BattleKind kind;
        int gathered;
        bool taken;
        const ChallengeStageLevelData::InitialReward* reward;
        int coins;
        bool save;
    } cases[] = {
        {"league battle", BattleKind::League, 35, false, nullptr, kCoinWin, false},
        {"bonus stage doubles what was gathered", BattleKind::BonusStage, 35, false, nullptr, 70, false},
        {"bonus stage with nothing gathered", BattleKind::BonusStage, 0, false, nullptr, 0, false},
        {"challenge cleared before", BattleKind::Challenge, 0, true, &coin, kChallengeCoinWin, false},
        {"first clear, no reward", BattleKind::Challenge, 0, false, &none, kChallengeCoinWin, true},
        {"first clear, coin reward", BattleKind::Challenge, 0, false, &coin, 500, true},
        {"first clear, skin: the result screen saves", BattleKind::Challenge, 0, false, &skin, kChallengeCoinWin, false},
        {"first clear, skin with coins", BattleKind::Challenge, 0, false, &skinWithCoins, 300, false},
        {"first clear of a stage without a table row", BattleKind::Challenge, 0, false, nullptr, kChallengeCoinWin, true},
    };
    for (const Case& c : cases) {
        const coin_rules::Pay pay = coin_rules::ForWin(c.kind, c.gathered, c.taken, c.reward, kCoinWin, kChallengeCoinWin);
        EXPECT_EQ(pay.coins, c.coins) << c.what;
        EXPECT_EQ(pay.saveChallengeResult, c.save) << c.what;
    }
}

// A lost bonus stage pays the 40 gathered coins undoubled, where a win would pay 80. The other
// kinds return nullopt, which a caller can tell apart from a payment of 0.
TEST(CoinRules, LossesPayOnlyTheBonusStagesGatheredCoins) {
    EXPECT_EQ(coin_rules::ForLoss(BattleKind::BonusStage, 40), 40);
    EXPECT_EQ(coin_rules::ForLoss(BattleKind::League, 40), std::nullopt);
    EXPECT_EQ(coin_rules::ForLoss(BattleKind::Challenge, 40), std::nullopt);
}

}  // namespace
