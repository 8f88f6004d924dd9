// The league ladders, VIP tables and challenge tables, and the lookups every battle makes.
#pragma once
#include "state/ChallengeStageTables.h"
#include "state/LeagueData.h"
#include "state/ReadyFightTable.h"  // the battle opening's table travels with the level table
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LevelTable {
public:
    static constexpr const char* kResource = "Data/LevelTable";

    // Reads the authored table. Unreadable entries are left out with a log line; an unreadable or
    // missing file gives an empty table, whose lookups find nothing (callers then do nothing).
    static LevelTable Load(const std::string& resource = kResource);
    static LevelTable FromJsonText(const std::string& text, const std::string& nameForLog);

    std::vector<LevelData> levels;
    std::vector<VipData> vips;
    std::vector<ChallengeStageReleaseData> challengeStageReleases;
    std::vector<ChallengeStageLevelData> challengeStageLevels;

    const std::vector<LevelData>& Levels() const { return levels; }
    const std::vector<VipData>& Vips() const { return vips; }

    // The ladder with that id; an unknown id takes the first ladder and records its id as the local
    // "LevelTableId". The league count becomes that ladder's.
    const LevelData* GetLevels(const std::string& levelTableId) const;
    // In a VIP challenger battle, the VIP table of that id (nullptr when there is none).
    const LeagueData* GetLeague(const std::string& levelTableId, int leagueIndex) const;
    // The battle row: VIP battles by league, challenge stages by stage number, else by battle.
    const LeagueData::SubLevelData* GetSubLevel(const std::string& levelTableId, int leagueIndex, int subLevelIndex) const;
    // The arena of a league already reached, for the top-scene preview; "" when there is none.
    std::string GetRandomMapStage(const std::string& LevelTableId) const;
    bool IsFinalBattle(const std::string& levelTableId, int leagueIndex, int subLevel) const;

    static int GetStagePlayCount(int league, int battle);  // both 1-based
    static int GetChallengePlayCount(int level);

    // The active challenge tables; an unknown id takes the first and records its id locally.
    const ChallengeStageReleaseData* ChallengeRelease() const;
    const ChallengeStageLevelData* ChallengeLevel() const;
};
