// The daily-mission rules without the panel: when a set is drawn, from where, how the day counter moves, what each row shows and pays.
#pragma once
#include "platform/core/DateTime.h"
#include "progression/DailyMissionData.h"
#include <optional>
#include <vector>

class DailyMissionSet {
public:
    static constexpr int kRows = 3;

    // One row of the panel as the rules see it.
    struct Row {
        int index = 0;
        DailyMissionData data;
        std::optional<SkinReward> skin;  // row 0 only, while a reward skin is left to win
        int progress = 0;
        bool cleared = false;
        bool claimed = false;
    };

    explicit DailyMissionSet(const DailyMissionContent& content, int beforeMissionDay = 0)
        : beforeMissionDay(beforeMissionDay), content_(content) {}

    // The day the current set was drawn for; a table row is used once per new mission day.
    int beforeMissionDay = 0;

    // The set has ended: its limit is at or before now, or unreadable, or the record holds no missions.
    static bool Expired(const DailyMissionScore& score, engine::DateTime::Clock::time_point now);
    // The set's start lies in the future (the clock was set back more than a day): it is drawn again.
    static bool StartsInTheFuture(const DailyMissionScore& score, engine::DateTime::Clock::time_point now);

    // Draws a new set and stores it. incrementDay: a set's natural end or a refresh by video (the day
    // moves on when the old limit's date has begun); otherwise the table changed (day 1 again).
    // Without a pool nothing is stored and the day does not move; false then.
    bool RefreshMissions(bool incrementDay, engine::DateTime::Clock::time_point now);

    const DailyMissionTable::DailyMissionTableDetail* GetTableData(const std::string& tableId, int day) const;
    // The table row for a new mission day, or none (the set then comes from the pool).
    const DailyMissionTable::DailyMissionTableDetail* GetDailyMissionTableDetail();
    // A reward skin the player does not own yet, drawn at random; none when all are owned.
    std::optional<SkinReward> GetSkinReward() const;

    // Evaluates the stored set: marks newly cleared missions (counting them), keeps the row-0 skin
    // choice, stores the record when anything changed, and returns the rows in display order.
    std::vector<Row> DetailInitialize();

    // Pays a cleared, unclaimed row (coins, or the skin granted and equipped) and stores it claimed.
    // False for anything else, so a second claim pays nothing.
    bool GetReward(int index);

    // Missions cleared and unclaimed; with allUnclaimed, every mission not yet claimed.
    static int BadgeCount(const DailyMissionScore& score, bool allUnclaimed);
    // A cleared mission the popup has not announced yet.
    static bool HasUnannouncedClear(const DailyMissionScore& score);
    // Marks every cleared, unclaimed mission as announced and stores the record.
    static void MarkAnnounced();

private:
    const DailyMissionData* DefinitionFor(const DailyMissionScore& score, const DailyMissionScore::DailyMissionDetailScore& entry,
                                          const DailyMissionTable::DailyMissionTableDetail* table) const;
    const DailyMissionContent& content_;
};
