// Daily-mission rules on a small content fixture: where a set comes from, how the day counter moves
// with the clock (also set back, or with an unreadable limit), clearing, badges and claims.
#include "ResultsFixture.h"
#include "common/Store.h"
#include "common/StoreUtil.h"
#include "progression/DailyMissionSet.h"
#include "state/DateTimeText.h"
#include "state/MissionCounters.h"

using Clock = engine::DateTime::Clock;
using namespace std::chrono;

namespace {
// Two table days, a pool of four, one reward skin.
const char* kContent = R"({
  "definitions": [
    {"missionId": 1, "missionType": "WinBattle", "count": 1, "rewardCoin": 100, "text": "mission.winOne"},
    {"missionId": 2, "missionType": "WinBattle", "count": 3, "rewardCoin": 200, "text": "mission.winBattle"},
    {"missionId": 3, "missionType": "TimeAttack", "time": 30, "rewardCoin": 300, "text": "mission.timeAttack"},
    {"missionId": 4, "missionType": "Upgrade_Speed", "count": 2, "rewardCoin": 150, "text": "mission.upgradeSpeed"},
    {"missionId": 5, "missionType": "ClearMission", "count": 1, "rewardCoin": 50, "text": "mission.clearMission"}
  ],
  "pool": [2, 3, 4, 5],
  "tables": [{"tableId": "0", "data": [{"mission_1": 1, "mission_2": 3, "mission_3": 4}, {"mission_1": 2, "mission_2": 0, "mission_3": 5}]}],
  "skinRewards": [{"skin": "Top_Mission01", "type": "mission"}]
})";

// Every test passes its own time to the rules instead of waiting for the real clock, so a day's
// end is reached by adding hours to now. The day and the current set live in Data, not in the
// DailyMissionSet object, which is why the tests read their results from there.
class DailyMissions : public ResultsFixture {
protected:
    void SetUp() override {
        // First, because Facade runs frames and waits for adverts that the base set-up installs.
        ResultsFixture::SetUp();
        Facade();
        LocalFlag("EnableDailyMission", true);
        content = DailyMissionContent::Parse(kContent);
        now = *DateTimeText::Parse("2026-12-24 09:00:00");
    }
    // The ids in slot order, so a table row can be compared directly.
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& e : Data::DailyMissionScore().Missions) ids.push_back(e.MissionId);
        return ids;
    }
    DailyMissionContent content;
    Clock::time_point now;
};
}  // namespace

TEST_F(DailyMissions, FirstLaunchDrawsDayOneFromTheTableForADay) {
    DailyMissionSet set(content, Data::DailyMissionDay());
    ASSERT_TRUE(set.RefreshMissions(true, now));
    EXPECT_EQ(Data::DailyMissionDay(), 1);
    // The three slots of the table's first row, in their order.
    EXPECT_EQ(Ids(), (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(Data::DailyMissionScore().IsTableMission);
    EXPECT_EQ(Data::DailyMissionScore().LimitDateTime, "2026-12-25 09:00:00");
}

TEST_F(DailyMissions, TheDayMovesOncePerRollOverHoweverTheClockMoved) {
    // The flags expired and ahead are what the two checks must say before the second refresh; day,
    // table and missions describe the set after it.
    struct Case { const char* name; Clock::duration later; bool expired; bool ahead; int day; bool table; size_t missions; };
    const Case cases[] = {
        {"refresh by video mid-day: same day, from the pool", hours(3), false, false, 1, false, 3},
        {"next day", hours(25), true, false, 2, true, 2},  // day 2's row has an empty slot
        {"closed for three days", hours(24 * 3 + 2), true, false, 2, true, 2},
        {"clock set back two days", -hours(48), false, true, 1, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Data keeps its values from one case to the next, so the day and the record are cleared
        // to make every case begin as a first launch.
        Data::DailyMissionDay(0);
        Data::DailyMissionScore(DailyMissionScore{});
        DailyMissionSet set(content, 0);
        ASSERT_TRUE(set.RefreshMissions(true, now));
        // The first set's limit is 24 hours after now. Three hours stay inside it, while 25 and 74
        // hours are both past it and both move the day by one only. With the clock set back 48
        // hours the limit lies 72 hours ahead, more than a new set could have, so the set starts
        // in the future.
        const Clock::time_point then = now + c.later;
        // Both checks come before the second refresh, which replaces the record they look at.
        EXPECT_EQ(DailyMissionSet::Expired(Data::DailyMissionScore(), then), c.expired);
        EXPECT_EQ(DailyMissionSet::StartsInTheFuture(Data::DailyMissionScore(), then), c.ahead);
        ASSERT_TRUE(set.RefreshMissions(true, then));
        EXPECT_EQ(Data::DailyMissionDay(), c.day);
        // Only a new day draws from the table. A refresh that leaves the day alone takes its
        // missions from the pool, even on day 1.
        EXPECT_EQ(Data::DailyMissionScore().IsTableMission, c.table);
        EXPECT_EQ(Data::DailyMissionScore().Missions.size(), c.missions);
        EXPECT_EQ(Data::DailyMissionScore().WinBattleCount, 0);
    }
}

TEST_F(DailyMissions, PastTheTableTheSetComesFromThePoolWithoutRepeats) {
    // The table has rows for two days only, so day 3 has to fall back on the pool.
    Data::DailyMissionDay(3);
    DailyMissionSet set(content, 2);
    ASSERT_TRUE(set.RefreshMissions(true, now));  // the empty record's limit lies a day ahead: the day stays
    EXPECT_EQ(Data::DailyMissionDay(), 3);
    EXPECT_FALSE(Data::DailyMissionScore().IsTableMission);
    std::vector<int> ids = Ids();
    ASSERT_EQ(ids.size(), 3u);
    // Sorted first because std::unique only finds equal neighbours; it returns the end when no id
    // occurs twice.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

TEST_F(DailyMissions, AnUnreadableLimitIsLongPastAndAnEmptyPoolNeverRunsTheDayAway) {
    DailyMissionSet set(content, 0);
    ASSERT_TRUE(set.RefreshMissions(true, now));
    DailyMissionScore& s = Data::DailyMissionScore();
    // Text that cannot be parsed counts as expired, so the next refresh moves on from day 1 to day
    // 2 rather than keeping the set for ever.
    s.LimitDateTime = "next tuesday";
    Data::DailyMissionScore(s);
    EXPECT_TRUE(DailyMissionSet::Expired(Data::DailyMissionScore(), now));
    ASSERT_TRUE(set.RefreshMissions(true, now));
    EXPECT_EQ(Data::DailyMissionDay(), 2);

    // A copy, so the fixture's content keeps its pool. The next day would be 3, which has no table
    // row, and without a pool there is nothing to draw from.
    DailyMissionContent empty = content;
    empty.pool.clear();
    DailyMissionSet none(empty, Data::DailyMissionDay());
    const std::string limit = Data::DailyMissionScore().LimitDateTime;
    // The limit is 24 hours after now, so at 30 hours the set is expired in each of these calls. A
    // refresh that finds no missions must fail before it touches the day; otherwise a hundred
    // frames would add a hundred days.
    for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(none.RefreshMissions(true, now + hours(30)));
    EXPECT_EQ(Data::DailyMissionDay(), 2);
    EXPECT_EQ(Data::DailyMissionScore().LimitDateTime, limit);  // the old set stays
}

TEST_F(DailyMissions, ClearingCountsTimeAttackByTheBestWinAndClaimsPayOnce) {
    DailyMissionSet set(content, 0);
    ASSERT_TRUE(set.RefreshMissions(true, now));
    EXPECT_EQ(DailyMissionSet::BadgeCount(Data::DailyMissionScore(), true), 3);  // the task badge counts every open mission
    // With false only cleared missions waiting for their claim are counted: none yet, two after
    // the second win.
    EXPECT_EQ(DailyMissionSet::BadgeCount(Data::DailyMissionScore(), false), 0);
    // A win in 35 s is enough for the mission that asks for one win, but too slow for the one with
    // a 30 s limit.
    MissionCounters::CountWin(35.0f);
    std::vector<DailyMissionSet::Row> rows = set.DetailInitialize();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].cleared);   // win a battle
    EXPECT_FALSE(rows[1].cleared);  // within 30 s: not yet
    EXPECT_EQ(rows[1].progress, 0);
    MissionCounters::CountWin(25.0f);
    // The rows are a snapshot returned by value, so they must be fetched again before the 25 s win
    // shows.
    rows = set.DetailInitialize();
    EXPECT_TRUE(rows[1].cleared);
    EXPECT_EQ(Data::DailyMissionScore().ClearMissionCount, 2);
    EXPECT_EQ(DailyMissionSet::BadgeCount(Data::DailyMissionScore(), false), 2);

    // Row 0 pays the reward skin; the time attack pays its coins, once.
    ASSERT_TRUE(rows[0].skin.has_value());
    EXPECT_TRUE(set.GetReward(0));
    EXPECT_TRUE(StoreUtil::Owns(Store::NameOfFirstTab, "Top_Mission01"));
    // Read after row 0 has been claimed, so that the difference below comes from the time attack
    // alone.
    const int coins = Data::CurrentCoin();
    EXPECT_TRUE(set.GetReward(1));
    EXPECT_FALSE(set.GetReward(1));
    // This mission asks for two speed upgrades, and the test has made none.
    EXPECT_FALSE(set.GetReward(2));  // not cleared
    EXPECT_EQ(Data::CurrentCoin(), coins + 300);
    // Each claim reports its mission type once, by the type's member name; a refused claim reports nothing.
    std::vector<std::string> claimed;
    for (const auto& a : Events("analytics"))
        if (a["name"] == "daily_mission") claimed.push_back(a["params"]["mission_type"]);
    // Four claims were tried and two were refused, so just two reports remain, in the order of the
    // claims.
    EXPECT_EQ(claimed, (std::vector<std::string>{"WinBattle", "TimeAttack"}));
}

TEST_F(DailyMissions, WithEveryRewardSkinOwnedTheFirstMissionPaysCoins) {
    // The only reward skin in the fixture's content; once it is owned there is none left to give.
    ItemInfo owned("Top_Mission01", "Top_Mission01", ItemType::mission);
    StoreUtil::AddNewSlot(owned, Store::NameOfFirstTab);
    DailyMissionSet set(content, 0);
    ASSERT_TRUE(set.RefreshMissions(true, now));
    // The mission has no time limit, so a win in 40 s clears it.
    MissionCounters::CountWin(40.0f);
    std::vector<DailyMissionSet::Row> rows = set.DetailInitialize();
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(rows[0].skin.has_value());
    const int coins = Data::CurrentCoin();
    EXPECT_TRUE(set.GetReward(0));
    // The coins are mission 1's own rewardCoin, paid in place of the skin.
    EXPECT_EQ(Data::CurrentCoin(), coins + 100);
}

TEST_F(DailyMissions, ContentWithUnknownMissionsKeepsTheRest) {
    DailyMissionContent c = DailyMissionContent::Parse(
        R"({"definitions": [{"missionId": 1, "missionType": "WinBattle"}, {"missionId": 2, "missionType": "Nonsense"}],
            "pool": [1, 2, 9], "tables": [{"tableId": "0", "data": [{"mission_1": 9, "mission_2": 1}]}]})");
    // Of 1, 2 and 9 only 1 stays: the type of 2 is unknown, and 9 has no definition at all.
    EXPECT_EQ(c.pool.size(), 1u);
    ASSERT_EQ(c.tables.size(), 1u);
    // An unknown mission empties its own slot only; the row stays, and the mission beside it keeps
    // its place.
    EXPECT_FALSE(c.tables[0].data[0].mission_1.has_value());
    EXPECT_TRUE(c.tables[0].data[0].mission_2.has_value());
    // Text that is not JSON gives empty content instead of an exception reaching the caller.
    EXPECT_TRUE(DailyMissionContent::Parse("not json").pool.empty());
}
