// Lookups over the challenge-stage tables.
#include "state/ChallengeStageTables.h"
#include "state/Data.h"
#include "platform/core/Random.h"

// Answers questions about challenge stages from table rows held in memory: whether a reward is
// filled in enough to count, which row a stage is fought with, and whether the player's league
// progress has opened it.
bool ChallengeStageLevelData::InitialReward::IsInitialReward() const {
    if (type == InitialRewardType::Skin) return !skin.empty() && !icon.empty();
    if (type == InitialRewardType::Coin) return coinWin > 0;
    return false;
}

const ChallengeStageLevelData::ChallengeLevelData* ChallengeStageLevelData::GetChallengeLevel(int index) const {
    if (levels.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(levels.size())) return &levels[index];
    return &levels[engine::Random::Range(0, static_cast<int>(levels.size()))];
}

const ChallengeStageReleaseData::ReleasedDetail* ChallengeStageReleaseData::GetClearLeagueNo(int stageNo) const {
    int i = stageNo - 1;
    if (i < 0 || i >= static_cast<int>(clearLeagues.size())) return nullptr;
    return &clearLeagues[i];
}

bool ChallengeStageReleaseData::IsReleased(int stageNo) const {
    const ReleasedDetail* d = GetClearLeagueNo(stageNo);
    // CurrentLevel counts from 0, so clearLeague 3 opens the stage at CurrentLevel 3 (3 < 4) but
    // not at 2.
    return d && d->clearLeague < Data::CurrentLevel() + 1;
}
