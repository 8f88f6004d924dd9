// The challenge-stage tables: which stages exist, what each is fought with, and when each opens.
#pragma once
#include "state/LeagueData.h"
#include <string>
#include <vector>

struct ChallengeStageLevelData {
    enum class InitialRewardType { None = 0, Skin = 1, Coin = 2 };
    struct InitialReward {
        InitialRewardType type = InitialRewardType::None;
        std::string skin;  // top template
        std::string icon;  // picture
        int coinWin = 0;
        bool IsInitialReward() const;
    };
    // A battle row plus the stage's own rewards.
    struct ChallengeLevelData : LeagueData::SubLevelData {
        int coinWin = 0;
        InitialReward initialReward;
    };

    std::string levelTableId;
    std::vector<ChallengeLevelData> levels;  // stage n at index n - 1

    // The level at index, else a random one; nullptr only for an empty table.
    const ChallengeLevelData* GetChallengeLevel(int index) const;
    // Same as a battle row; the league size is left alone.
    const LeagueData::SubLevelData* GetSubLevel(int index) const { return GetChallengeLevel(index); }
};

struct ChallengeStageReleaseData {
    struct ReleasedDetail {
        int clearLeague = 0;  // league number to clear
        int price = 0;        // coins to unlock
    };
    std::string releaseTableId;
    std::vector<ReleasedDetail> clearLeagues;  // stage n uses entry n - 1

    const ReleasedDetail* GetClearLeagueNo(int stageNo) const;
    bool IsReleased(int stageNo) const;
};
