// The authored daily missions: definitions, the pool, the day tables and the skin rewards, read from "Data/DailyMission".
#pragma once
#include "common/ItemManager.h"
#include "state/Records.h"
#include <optional>
#include <string>
#include <vector>

struct DailyMissionData {
    enum class MissionType {
        WinBattle = 0, ClearMission = 1, UseSpecialAttack = 2, TryChallenge = 3, ClearLeague = 4, TimeAttack = 5,
        ChangeSkin = 6, Upgrade_Any = 7, Upgrade_Speed = 8, Upgrade_Power = 9, Upgrade_Ink = 10,
    };
    std::string textKey;  // the language tables' text, "[n]" standing for count (time attack: the seconds)
    int missionId = 0;
    int rewardCoin = 0;
    MissionType missionType = MissionType::WinBattle;
    int count = 1;
    float time = 1.0f;  // seconds, for time attack

    // The counter of the set that measures this mission (time attack: always 0).
    int GetProgress(const DailyMissionScore& score) const;
    // Progress reached count; time attack: a win of the set took at most time seconds.
    bool IsCleared(const DailyMissionScore& score) const;
    std::string GetMessage() const;
};

const char* MissionTypeName(DailyMissionData::MissionType type);

struct DailyMissionTable {
    struct DailyMissionTableDetail {
        std::optional<DailyMissionData> mission_1, mission_2, mission_3;
        const std::optional<DailyMissionData>& At(int position) const;
    };
    std::string tableId;
    std::vector<DailyMissionTableDetail> data;  // mission day 1 first
};

struct SkinReward {
    std::string skin;  // the store item id (and name) the reward grants
    ItemType type = ItemType::mission;
};

struct DailyMissionContent {
    std::vector<DailyMissionData> definitions;  // every mission the tables and the pool name
    std::vector<DailyMissionData> pool;         // the random draw
    std::vector<DailyMissionTable> tables;
    std::vector<SkinReward> skinRewards;

    const DailyMissionData* Definition(int missionId) const;
    // Reads the JSON text; what does not parse, or names a mission that does not exist, is left out
    // with a log line, so a bad entry costs that entry only.
    static DailyMissionContent Parse(const std::string& text);
    // The shipped content (cached).
    static const DailyMissionContent& Shipped();
};
