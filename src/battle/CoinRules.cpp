// The coin rules of a decided battle.
#include "battle/CoinRules.h"

namespace coin_rules {

// Turns a battle's outcome into a payment without touching stored data; the caller applies the
// result.
Pay ForWin(BattleKind kind, int gathered, bool initialRewardTaken,
           const ChallengeStageLevelData::InitialReward* reward, int coinWin, int challengeCoinWin) {
    switch (kind) {
        case BattleKind::BonusStage: return {2 * gathered, false};
        case BattleKind::League: return {coinWin, false};
        case BattleKind::Challenge: break;
    }
    // With no reward entry, an untaken first clear still pays challengeCoinWin and asks for
    // saving.
    if (initialRewardTaken || !reward) return {challengeCoinWin, !initialRewardTaken};
    using Type = ChallengeStageLevelData::InitialRewardType;
    switch (reward->type) {
        // A skin reward with zero coins falls back to challengeCoinWin.
        case Type::Skin: return {reward->coinWin > 0 ? reward->coinWin : challengeCoinWin, false};
        case Type::Coin: return {reward->coinWin, true};
        case Type::None: break;
    }
    return {challengeCoinWin, true};
}

std::optional<int> ForLoss(BattleKind kind, int gathered) {
    // A real amount, even 0, differs from the empty result.
    if (kind == BattleKind::BonusStage) return gathered;
    return std::nullopt;
}

}  // namespace coin_rules
