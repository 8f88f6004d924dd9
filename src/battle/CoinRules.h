// What a battle pays into Data::CoinWin, as plain rules the controller applies and tests read as a table.
#pragma once
#include "state/ChallengeStageTables.h"
#include <optional>

namespace coin_rules {

enum class BattleKind { League, Challenge, BonusStage };

struct Pay {
    int coins = 0;
    // The challenge result is saved with the payment (the first clear of a stage that pays coins).
    bool saveChallengeResult = false;
};

// A won battle. League battles (VIP challenger included) pay coinWin; the bonus stage doubles what was
// gathered; a challenge stage pays challengeCoinWin once its first-clear reward is taken, else by the
// reward's type: none or coins save the result, a skin leaves saving to the result screen that grants it.
Pay ForWin(BattleKind kind, int gathered, bool initialRewardTaken,
           const ChallengeStageLevelData::InitialReward* reward, int coinWin, int challengeCoinWin);

// A lost battle: the bonus stage pays what was gathered, undoubled; anything else leaves CoinWin alone.
std::optional<int> ForLoss(BattleKind kind, int gathered);

}  // namespace coin_rules
