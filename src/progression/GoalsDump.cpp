// Gathers what scripts check about the between-battle goals, from the store and the mission record.
#include "progression/GoalsDump.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "progression/DailyMissionData.h"
#include "state/Data.h"
#include "state/DataConfig.h"

// Collects the gauge, the owned challenger items and the stored mission set into one JSON object
// for scripts to read, without writing to any of them itself.
nlohmann::json GoalsDumpJson() {
    nlohmann::json out = nlohmann::json::object();
    out["mysteryGauge"] = {{"percent", Data::MysteryBonusPercent()},
                           {"levelPlayCount", Data::levelPlayCount()},
                           {"unlocks", Data::countTimeUnlockMysteryItem()}};
    // Created as an array so that owning nothing gives an empty list; a default JSON value would
    // come out as null. The mission set below does the same.
    nlohmann::json owned = nlohmann::json::array();
    for (const ItemInfo& item : StoreUtil::GetListItemInfo(Store::NameOfFirstTab, ItemType::challenger))
        if (StoreUtil::Owns(Store::NameOfFirstTab, item.ID)) owned.push_back(item.ID);
    out["challengerItemsOwned"] = owned;

    // Read-only: the set as stored, each entry beside its definition's measure.
    const DailyMissionScore& score = Data::DailyMissionScore();
    nlohmann::json set = nlohmann::json::array();
    for (const auto& e : score.Missions) {
        nlohmann::json row = {{"index", e.Index}, {"missionId", e.MissionId}, {"cleared", e.IsClear}, {"claimed", e.IsGet}};
        // An id the shipped content no longer defines still gets a row, but only with its four
        // stored fields. Readers must expect type, progress, count and reward to be absent.
        if (const DailyMissionData* d = DailyMissionContent::Shipped().Definition(e.MissionId)) {
            row["type"] = MissionTypeName(d->missionType);
            // Progress is worked out from the record's counters, whereas cleared is a stored flag,
            // so a row can reach its count before DetailInitialize has marked it.
            row["progress"] = d->GetProgress(score);
            row["count"] = d->count;
            // The reward is a string for a skin in row 0 and a number for coins otherwise. Both
            // branches are wrapped because the conditional needs one common type.
            row["reward"] = e.Index == 0 && !score.SkinName.empty() ? nlohmann::json(score.SkinName) : nlohmann::json(d->rewardCoin);
        }
        set.push_back(row);
    }
    out["dailyMissions"] = {{"enabled", Quorvane::DataConfig::Get_EnableDailyMission()},
                            {"day", Data::DailyMissionDay()},
                            {"limit", score.LimitDateTime},
                            {"fromTable", score.IsTableMission},
                            {"counters", {{"WinBattleCount", score.WinBattleCount}, {"ClearMissionCount", score.ClearMissionCount},
                                          {"UseSpecialAttackCount", score.UseSpecialAttackCount}, {"TryChallengeCount", score.TryChallengeCount},
                                          {"ClearLeagueCount", score.ClearLeagueCount}, {"BestTime", score.BestTime},
                                          {"ChangeSkinCount", score.ChangeSkinCount}, {"UpgradeAny", score.Upgrade.Any}}},
                            {"set", set}};
    return out;
}
