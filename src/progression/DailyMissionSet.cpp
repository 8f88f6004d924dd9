// Drawing, evaluating and paying the daily missions; every change is stored with the record at once.
#include "progression/DailyMissionSet.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/DateTimeText.h"
#include "state/MissionCounters.h"
#include <ctime>

using Clock = engine::DateTime::Clock;
using Quorvane::DataConfig;

namespace {
// Midnight, local time, of the day a time point falls on.
Clock::time_point StartOfDay(Clock::time_point t) {
    std::time_t tt = Clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
    // Lets mktime work out whether summer time applies at midnight; on a changeover day that can
    // differ from the flag of the original time.
    tm.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&tm));
}
}  // namespace

// A set without missions or with an unreadable limit counts as expired, and so does one whose
// limit is exactly now.
bool DailyMissionSet::Expired(const DailyMissionScore& score, Clock::time_point now) {
    if (score.Missions.empty()) return true;
    auto limit = DateTimeText::Parse(score.LimitDateTime);
    return !limit || *limit <= now;
}

// A set begins 24 hours before its limit. With a limit of Tuesday 10:00 it began on Monday 10:00,
// so a clock showing Sunday means the time was moved back. An unreadable limit gives false;
// Expired covers that case.
bool DailyMissionSet::StartsInTheFuture(const DailyMissionScore& score, Clock::time_point now) {
    auto limit = DateTimeText::Parse(score.LimitDateTime);
    return limit && *limit - std::chrono::hours(24) > now;
}

// Draws and stores a new set. With incrementDay the mission day may move on, otherwise the count
// restarts at day 1. False means nothing was changed.
bool DailyMissionSet::RefreshMissions(bool incrementDay, Clock::time_point now) {
    // Without a pool there is nothing to draw: the old set stays, and the day must not move either,
    // or a game that checks every frame would run the counter away.
    if (content_.pool.empty()) {
        engine::Log("daily missions: the pool is empty; no new set");
        return false;
    }
    const DailyMissionScore old = Data::DailyMissionScore();
    if (incrementDay) {
        // The day moves on from midnight of the limit's date, not from the limit itself. With a
        // limit of Wednesday 15:00, a refresh on Wednesday 08:00 advances the day, while one on
        // Tuesday 23:00 keeps it.
        auto limit = DateTimeText::Parse(old.LimitDateTime);
        // A limit that does not parse counts as long past.
        if (!limit || now >= StartOfDay(*limit)) Data::DailyMissionDay(Data::DailyMissionDay() + 1);
        else if (Data::DailyMissionDay() == 0) Data::DailyMissionDay(1);
    } else {
        // Must be reset along with the day: a remembered day of 1 or more would make
        // GetDailyMissionTableDetail refuse day 1, and the set would come from the pool.
        beforeMissionDay = 0;
        Data::DailyMissionDay(1);
    }
    DailyMissionScore fresh;
    fresh.LimitDateTime = DateTimeText::Format(now + std::chrono::hours(24));
    // Called after the day has been settled, because it reads that day and hands out its table row
    // only once. A second refresh on the same day gets null and draws from the pool.
    const DailyMissionTable::DailyMissionTableDetail* row = GetDailyMissionTableDetail();
    fresh.IsTableMission = row != nullptr;
    // Drawing removes the entry from this copy, so no pool entry is taken twice within a set.
    std::vector<DailyMissionData> copy = content_.pool;
    for (int i = 0; i < kRows; ++i) {
        const DailyMissionData* picked = nullptr;
        DailyMissionData drawn;
        if (row) {
            // An empty table slot leaves a gap in the indexes, so a set may hold only missions 0
            // and 2. Readers must go by Index, not by position.
            if (!row->At(i)) continue;
            picked = &*row->At(i);
        } else {
            if (copy.empty()) break;
            // The result is used directly as an index, so the upper bound of Range has to be
            // exclusive.
            const int at = engine::Random::Range(0, static_cast<int>(copy.size()));
            drawn = copy[static_cast<size_t>(at)];
            copy.erase(copy.begin() + at);
            picked = &drawn;
        }
        DailyMissionScore::DailyMissionDetailScore entry;
        entry.Index = i;
        entry.MissionId = picked->missionId;
        fresh.Missions.push_back(entry);
    }
    Data::DailyMissionScore(fresh);
    engine::EventLog::Emit("daily_missions", {{"step", "drawn"}, {"day", Data::DailyMissionDay()}, {"table", fresh.IsTableMission},
                                              {"missions", fresh.Missions.size()}, {"limit", fresh.LimitDateTime}});
    // Works on the stored record, hence after the store above. It fixes the skin of the first row
    // straight away; the returned rows are not needed here.
    DetailInitialize();
    return true;
}

// An unknown table id falls back to the first table. If several tables share an id, the last one
// wins, because the loop does not stop at a match.
const DailyMissionTable::DailyMissionTableDetail* DailyMissionSet::GetTableData(const std::string& tableId, int day) const {
    const DailyMissionTable* table = nullptr;
    for (const DailyMissionTable& t : content_.tables)
        if (t.tableId == tableId) table = &t;
    if (!table) {
        if (content_.tables.empty()) return nullptr;
        table = &content_.tables.front();
        // In local mode the table in use is written back, so the parameter shows what is played.
        if (DataConfig::DataConfigMode() == 1 && DataConfig::Get_DailyMissionTableId() != table->tableId) {
            std::string error;
            DataConfig::SetLocalFromText("DailyMissionTableId", table->tableId, error);
        }
    }
    // Days count from 1, rows from 0, and day 0 is treated as day 1. A table of 7 rows ends with
    // day 7: day 8 gives index 7, so null, and a new set then comes from the pool.
    const int index = std::max(0, day - 1);
    if (index >= static_cast<int>(table->data.size())) return nullptr;
    return &table->data[static_cast<size_t>(index)];
}

const DailyMissionTable::DailyMissionTableDetail* DailyMissionSet::GetDailyMissionTableDetail() {
    if (beforeMissionDay >= Data::DailyMissionDay()) return nullptr;
    // The day is marked as used even if the table has no row for it.
    beforeMissionDay = Data::DailyMissionDay();
    return GetTableData(DataConfig::Get_DailyMissionTableId(), Data::DailyMissionDay());
}

std::optional<SkinReward> DailyMissionSet::GetSkinReward() const {
    if (content_.skinRewards.empty()) return std::nullopt;
    std::vector<SkinReward> left = content_.skinRewards;
    // Without the store data for this tab, ownership is not checked and any of the rewards may be
    // drawn.
    if (!StoreUtil::getJsonData(Store::NameOfFirstTab)) return left[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(left.size())))];
    // Drawing without putting back ends after at most one draw a candidate, whatever is owned.
    while (!left.empty()) {
        const int at = engine::Random::Range(0, static_cast<int>(left.size()));
        SkinReward r = left[static_cast<size_t>(at)];
        if (!StoreUtil::Owns(Store::NameOfFirstTab, r.skin)) return r;
        left.erase(left.begin() + at);
    }
    // Everything is owned already; the first mission then has no skin and pays its coins instead.
    return std::nullopt;
}

const DailyMissionData* DailyMissionSet::DefinitionFor(const DailyMissionScore& score, const DailyMissionScore::DailyMissionDetailScore& entry,
                                                      const DailyMissionTable::DailyMissionTableDetail* table) const {
    // Table missions are found by their slot in the day's row, pool missions by their id. Null
    // means the content no longer holds the mission.
    if (score.IsTableMission) {
        if (!table || !table->At(entry.Index)) return nullptr;
        return &*table->At(entry.Index);
    }
    for (const DailyMissionData& d : content_.pool)
        if (d.missionId == entry.MissionId) return &d;
    return nullptr;
}

// Builds the rows to show and also moves the record on: it picks the skin and marks missions as
// cleared. Repeated calls are fine, since a mark once set is skipped and a chosen skin is kept.
std::vector<DailyMissionSet::Row> DailyMissionSet::DetailInitialize() {
    std::vector<Row> rows;
    DailyMissionScore& score = Data::DailyMissionScore();
    if (score.Missions.empty()) return rows;
    // Asks GetTableData directly, because GetDailyMissionTableDetail gives a day's row only once
    // and this runs many times a day.
    const DailyMissionTable::DailyMissionTableDetail* table = GetTableData(DataConfig::Get_DailyMissionTableId(), Data::DailyMissionDay());
    bool changed = false;
    int newlyCleared = 0;
    for (int i = 0; i < kRows; ++i) {
        DailyMissionScore::DailyMissionDetailScore* entry = nullptr;
        for (auto& e : score.Missions)
            if (e.Index == i) entry = &e;
        if (!entry) continue;
        const DailyMissionData* data = DefinitionFor(score, *entry, table);
        // A mission without a definition produces no row, so the result can be shorter than the
        // set; use row.index to identify a mission.
        if (!data) continue;
        Row row;
        row.index = i;
        row.data = *data;
        if (i == 0) {
            // The drawn skin is stored by name, so the offer stays the same on later calls. If
            // that name is no longer among the rewards, the row has no skin and pays coins.
            if (score.SkinName.empty()) {
                if (auto reward = GetSkinReward()) {
                    score.SkinName = reward->skin;
                    row.skin = reward;
                    changed = true;
                }
            } else {
                for (const SkinReward& r : content_.skinRewards)
                    if (r.skin == score.SkinName) row.skin = r;
            }
        }
        if (!entry->IsClear && data->missionType != DailyMissionData::MissionType::ClearMission && data->IsCleared(score)) {
            entry->IsClear = true;
            changed = true;
            ++newlyCleared;
        }
        row.progress = data->GetProgress(score);
        // A mission counting cleared missions is judged when shown, so the ones cleared just now count.
        if (data->missionType == DailyMissionData::MissionType::ClearMission && !entry->IsClear &&
            row.progress + newlyCleared >= data->count) {
            // Example: count 3, stored progress 2 and one mission cleared by a row above in this
            // pass gives 2 + 1 >= 3. This clear is itself added to newlyCleared.
            entry->IsClear = true;
            changed = true;
            ++newlyCleared;
        }
        row.cleared = entry->IsClear;
        row.claimed = entry->IsGet;
        rows.push_back(row);
    }
    if (changed) Data::DailyMissionScore(score);
    // Raised only after the loop, once per mission. Raising it during the loop would count the
    // same clear twice, in the progress and in newlyCleared.
    for (int i = 0; i < newlyCleared; ++i) MissionCounters::CountClearedMission();
    if (newlyCleared > 0) {
        // The count of cleared missions moved: a row that counts them shows the new figure.
        for (Row& r : rows)
            if (r.data.missionType == DailyMissionData::MissionType::ClearMission) r.progress = r.data.GetProgress(Data::DailyMissionScore());
        engine::EventLog::Emit("daily_missions", {{"step", "cleared"}, {"count", newlyCleared}});
    }
    return rows;
}

// Judges the set afresh before paying, so a mission completed since the last display can be
// claimed. An unknown index, an uncleared mission or one already claimed returns false and pays
// nothing.
bool DailyMissionSet::GetReward(int index) {
    std::vector<Row> rows = DetailInitialize();
    const Row* row = nullptr;
    for (const Row& r : rows)
        if (r.index == index) row = &r;
    if (!row || !row->cleared || row->claimed) return false;
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    // A skin takes the place of the coins; a row never pays both.
    if (row->skin) {
        ItemInfo item(row->skin->skin, row->skin->skin, row->skin->type);
        item.SetSprite(Store::NameOfFirstTab);
        StoreUtil::AddNewSlot(item, Store::NameOfFirstTab);
    } else {
        Data::CurrentCoin(Data::CurrentCoin() + row->data.rewardCoin);
        // The SDK may be absent; then only the analytics are skipped, not the reward.
        if (sdk) sdk->AnalyticsEarnVirtualCurrency("daily_mission", row->data.rewardCoin);
    }
    DailyMissionScore& score = Data::DailyMissionScore();
    // This mark is what makes a second claim fail. row points into the local list, so it is
    // unaffected by changes to the record.
    for (auto& e : score.Missions)
        if (e.Index == index) e.IsGet = true;
    Data::DailyMissionScore(score);
    if (sdk) sdk->AnalyticsDailyMissionEvent(MissionTypeName(row->data.missionType));
    engine::EventLog::Emit("daily_missions", {{"step", "claimed"}, {"index", index}, {"mission", row->data.missionId},
                                              {"type", MissionTypeName(row->data.missionType)},
                                              {"coins", row->skin ? 0 : row->data.rewardCoin},
                                              {"skin", row->skin ? row->skin->skin : std::string()}});
    return true;
}

// With one mission claimed, one cleared and one still open, the badge shows 2 when allUnclaimed is
// set and 1 otherwise.
int DailyMissionSet::BadgeCount(const DailyMissionScore& score, bool allUnclaimed) {
    int n = 0;
    for (const auto& e : score.Missions)
        if (!e.IsGet && (allUnclaimed || e.IsClear)) ++n;
    return n;
}

bool DailyMissionSet::HasUnannouncedClear(const DailyMissionScore& score) {
    // Claimed missions no longer need announcing, even if their popup never appeared.
    for (const auto& e : score.Missions)
        if (e.IsClear && !e.IsGet && !e.IsPopupCheck) return true;
    return false;
}

void DailyMissionSet::MarkAnnounced() {
    DailyMissionScore& score = Data::DailyMissionScore();
    // Uses the same condition as HasUnannouncedClear, which therefore returns false afterwards
    // until another mission is cleared.
    for (auto& e : score.Missions)
        if (e.IsClear && !e.IsGet) e.IsPopupCheck = true;
    Data::DailyMissionScore(score);
}
