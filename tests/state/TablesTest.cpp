// League tables: selection and fall-backs, league-size side effects, ready/fight rows, CSV reading.
#include "StateTestSupport.h"
#include "state/LevelTable.h"
#include "state/PlayerTopLevels.h"
#include "state/ReadyFightTable.h"
#include <fstream>
#include <numeric>
#include <set>
#include <unistd.h>  // getpid: worktrees run their tests side by side, each its own temp file

using engine::KeyValueStore;
using Quorvane::Config;
using Quorvane::DataConfig;

namespace {

// Two small ladders: "A" with a three-battle and a five-battle league, "B" with one league.
const char* kFixture = R"({
  "levels": [
    {"levelTableId": "A", "leagues": [
      {"subLevels": [{"stage": "a0"}, {"stage": "a1"}, {"stage": "a2"}]},
      {"subLevels": [{"stage": "b0"}, {"stage": "b1"}, {"stage": "b2"}, {"stage": "b3"}, {"stage": "b4"}]},
      {"subLevels": [{"stage": "c0", "battleSpeed": 7, "status": {"enemies": [{"speed": 2}, {"power": 3, "mass": 2.5}]}}]}
    ]},
    {"levelTableId": "B", "leagues": [{"subLevels": [{"stage": "z0"}]}]},
    {"levelTableId": 12}
  ],
  "vips": [{"levelTableId": "A", "subLevels": [{"stage": "v0"}, {"stage": "v1"}, {"stage": "v2"}]}],
  "challengeStageLevels": [{"levelTableId": "C1", "levels": [{"stage": "ch1", "coinWin": 200}, {"stage": "ch2"}]}],
  "challengeStageReleases": [{"releaseTableId": "R1", "clearLeagues": [{"clearLeague": 2, "price": 100}]}]
})";

// Gives each test a freshly parsed copy of the small ladders. A derived SetUp must call the base
// first, which empties the store and reinitializes Data.
class TablesTest : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        table = LevelTable::FromJsonText(kFixture, "fixture");
        LocalMode();
    }
    LevelTable table;
};

}  // namespace

// In league 2 of "A" the first enemy gives only a speed, so its mass stays at the default 1, while
// the second sets 2.5. Listing enemies is what makes a status custom. Text that does not parse
// gives an empty table, not an exception.
TEST_F(TablesTest, UnreadableEntriesAreLeftOutAndTheRestStays) {
    EXPECT_EQ(table.levels.size(), 2u);  // the entry with a numeric id is dropped
    EXPECT_EQ(table.levels[0].leagues[2].subLevels[0].status.enemies.at(1).mass, 2.5f);
    EXPECT_EQ(table.levels[0].leagues[2].subLevels[0].status.enemies.at(0).mass, 1.0f);
    EXPECT_TRUE(table.levels[0].leagues[2].subLevels[0].status.IsCustom());
    EXPECT_FALSE(table.levels[0].leagues[0].subLevels[0].status.IsCustom());
    EXPECT_EQ(LevelTable::FromJsonText("{broken", "broken").levels.size(), 0u);
}

// GetLevels is more than a lookup: it writes the id it settled on back to the configuration and
// sets maxLevel to the number of leagues in that ladder, 3 for "A" and 1 for "B".
TEST_F(TablesTest, UnknownTableIdUsesTheFirstAndRecordsIt) {
    DataConfig::LevelTableId("nope");
    const LevelData* l = table.GetLevels("nope");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->levelTableId, "A");
    EXPECT_EQ(DataConfig::LevelTableId(), "A");
    EXPECT_EQ(Config::maxLevel, 3);
    EXPECT_EQ(table.GetLevels("B")->levelTableId, "B");
    EXPECT_EQ(Config::maxLevel, 1);
    EXPECT_EQ(LevelTable{}.GetLevels("A"), nullptr);  // no tables: nothing, nothing recorded
    EXPECT_EQ(LevelTable{}.GetSubLevel("A", 0, 0), nullptr);
}

// maxSubLevel is one more than the number of battles in the league: the leagues of "A" have 3, 5
// and 1 battles, which gives 4, 6 and 2.
TEST_F(TablesTest, LeagueSizeFollowsTheLeagueLookedUp) {
    struct Case { int league; int maxSub; };
    for (const Case& c : {Case{0, 4}, Case{1, 6}, Case{2, 2}}) {
        table.GetSubLevel("A", c.league, 0);
        EXPECT_EQ(Config::maxSubLevel, c.maxSub) << c.league;
    }
    // With this flag on, GetSubLevel reads the VIP list and leaves the battle number aside. The
    // size stays at 2 from the loop's last case, although league 1 alone would have set 6.
    Data::IsVipChallengerAccepted = true;
    const auto* vip = table.GetSubLevel("A", 1, 0);
    ASSERT_NE(vip, nullptr);
    EXPECT_EQ(vip->stage, "v1");  // indexed by league
    EXPECT_EQ(Config::maxSubLevel, 2);  // unchanged by the VIP lookup
    EXPECT_EQ(table.GetSubLevel("B", 0, 0), nullptr);  // no VIP table for B: nothing
    Data::IsVipChallengerAccepted = false;
}

// Covers what happens past the end of the ladder. With infinite leagues on, the last league
// repeats, so league 6 of "A" gives "c0". With them off, a league is drawn at random and the
// battle number is kept.
TEST_F(TablesTest, OutOfRangeLeaguesAndBattles) {
    table.GetLevels("A");  // maxLevel 3
    DataConfig::Quorvane_Enable_InfiniteLeague(true);
    EXPECT_EQ(table.GetSubLevel("A", Config::maxLevel + 3, 0)->stage, "c0");
    DataConfig::Quorvane_Enable_InfiniteLeague(false);
    std::set<std::string> seen;
    // Sixty draws from three leagues leave practically no chance of missing one, and the seed from
    // SetUp makes the outcome the same on each run.
    for (int i = 0; i < 60; ++i) seen.insert(table.GetSubLevel("A", 10, 0)->stage);
    EXPECT_EQ(seen, (std::set<std::string>{"a0", "b0", "c0"}));  // a random league each time
    seen.clear();
    // League 0 exists but has no battle 7, so the draw is among the battles of that league and
    // never leaves it.
    for (int i = 0; i < 60; ++i) seen.insert(table.GetSubLevel("A", 0, 7)->stage);
    EXPECT_EQ(seen, (std::set<std::string>{"a0", "a1", "a2"}));
}

// In a challenge the ladder arguments are ignored and CurrentChallengeLevel picks the battle,
// counting from 1, so 2 gives the second entry, "ch2". The unknown table id is replaced by the
// first one, "C1".
TEST_F(TablesTest, ChallengeBattlesAndTheirTables) {
    DataConfig::ChallengeStageLevelTableId("missing");
    int raised = 0;
    // Added after the id was set to "missing", so the single call counted below comes from the
    // lookup recording "C1".
    DataConfig::OnChallengeStageLevelTabelId.Add([&] { ++raised; });
    Data::IsChallengeStage = true;
    Data::CurrentChallengeLevel = 2;
    EXPECT_EQ(table.GetSubLevel("A", 0, 0)->stage, "ch2");
    EXPECT_EQ(DataConfig::ChallengeStageLevelTableId(), "C1");
    EXPECT_EQ(raised, 1);
    Data::IsChallengeStage = false;
    ASSERT_NE(table.ChallengeRelease(), nullptr);
    EXPECT_EQ(DataConfig::ChallengeStageReleaseTableId(), "R1");
    EXPECT_FALSE(table.ChallengeRelease()->IsReleased(1));
    // The only release row names league 2. CurrentLevel 0 was not enough for challenge 1, and 2
    // is. Challenge 2 has no row of its own and stays closed.
    Data::CurrentLevel(2);
    EXPECT_TRUE(table.ChallengeRelease()->IsReleased(1));
    EXPECT_FALSE(table.ChallengeRelease()->IsReleased(2));
}

TEST_F(TablesTest, RandomMapStageAndFinalBattle) {
    EXPECT_EQ(table.GetRandomMapStage("A"), "a0");  // league 0 at CurrentLevel 0
    // Battles count from 0, so the last of three is 2 and the last of five is 4. Battle 2 is
    // therefore final in league 0 but not in league 1.
    EXPECT_TRUE(table.IsFinalBattle("A", 0, 2));
    EXPECT_FALSE(table.IsFinalBattle("A", 1, 2));
    EXPECT_TRUE(table.IsFinalBattle("A", 1, 4));
}

// The pushes change the live records that the counters read. The stage entry is league 2, battle
// 1, played 5 times, and asking for (1, 2) gives 0, so swapped arguments would show. A stage or
// challenge without an entry counts as never played.
TEST_F(TablesTest, PlayCountsComeFromTheRecords) {
    Data::StageScore().stageScores.push_back({2, 1, 5});
    Data::ChallengeScore().stageScores.emplace_back(3, 4, 10.0f);
    EXPECT_EQ(LevelTable::GetStagePlayCount(2, 1), 5);
    EXPECT_EQ(LevelTable::GetStagePlayCount(1, 2), 0);
    EXPECT_EQ(LevelTable::GetChallengePlayCount(3), 4);
    EXPECT_EQ(LevelTable::GetChallengePlayCount(1), 0);
}

// Checks the table from the assets, not the fixture: every league of "DAB" has three battles with
// a stage and an enemy pattern, and the bots grow stronger along the ladder.
TEST_F(StateTest, AuthoredLadderIsClimbable) {
    LevelTable t = LevelTable::Load();
    const LevelData* dab = t.GetLevels("DAB");
    ASSERT_NE(dab, nullptr);
    ASSERT_EQ(dab->leagues.size(), 28u);
    EXPECT_EQ(Config::maxLevel, 28);
    // Single battles move off the curve by their measured offsets (an arena or pattern that is harder by itself
    // gets weaker bots), so only the trend is checked: a quarter of the ladder against the next.
    int multiBot = 0;
    std::vector<int> levels;
    for (const auto& league : dab->leagues) {
        ASSERT_EQ(league.subLevels.size(), 3u);
        for (const auto& s : league.subLevels) {
            levels.push_back(s.battleSpeed + s.battlePower);
            EXPECT_FALSE(s.stage.empty());
            EXPECT_FALSE(s.enemyPattern.empty());
            multiBot += s.status.IsCustom();
        }
    }
    // 28 leagues of 3 battles make 84 values, so a quarter is 21. The sums of battles 0-20, 21-41,
    // 42-62 and 63-83 must each be lower than the next, which takes three comparisons.
    const size_t quarter = levels.size() / 4;
    for (size_t q = 0; q + 1 < 4; ++q) {
        auto sum = [&](size_t from) { return std::accumulate(levels.begin() + from, levels.begin() + from + quarter, 0); };
        EXPECT_LT(sum(q * quarter), sum((q + 1) * quarter)) << "quarter " << q;
    }
    EXPECT_GT(multiBot, 0);
    EXPECT_GE(t.levels.size(), 2u);
    for (const auto& l : t.levels) {
        bool hasVip = false;
        // A VIP lookup uses the league as its index, so a ladder needs a VIP table of the same id
        // with exactly one battle per league.
        for (const auto& v : t.vips) hasVip |= v.levelTableId == l.levelTableId && v.subLevels.size() == l.leagues.size();
        EXPECT_TRUE(hasVip) << l.levelTableId;
    }
    // Registered before the table is asked for, so that the table id has its start-up value.
    RegisterRemoteDefaults();
    ReadyFightTableManager rf = ReadyFightTableManager::Load();
    EXPECT_NE(rf.ReadyFightTableData(), nullptr);  // table "0" is there
}

// The fall-back has two steps. Id "9" is unknown and uses the first table, so ready is 100. Id "6"
// exists but has no rows, so the built-in row with 3000 applies. A row that leaves a field out, as
// "5" does with fightMove, gets that field's default, 500.
TEST_F(StateTest, ReadyFightRowFallsBack) {
    LocalMode();
    auto m = ReadyFightTableManager::FromJsonText(
        R"({"tableDataList": [{"tableId": "5", "dataList": [{"ready": 100}]}, {"tableId": "6", "dataList": []}]})", "fixture");
    struct Case { const char* id; int ready; int fightMove; };
    for (const Case& c : {Case{"5", 100, 500}, Case{"9", 100, 500}, Case{"6", 3000, 500}}) {
        DataConfig::Quorvane_ReadyFightTableId(c.id);
        auto row = m.GetReadyFightDataDetail();
        EXPECT_EQ(row.ready, c.ready) << c.id;
        EXPECT_EQ(row.fightMove, c.fightMove) << c.id;
    }
    EXPECT_EQ(ReadyFightTableManager{}.GetReadyFightDataDetail().fightDelay, 1000);
    EXPECT_TRUE(ReadyFightTableManager::FromJsonText("[", "broken").tableDataList.empty());
}

TEST_F(StateTest, CsvRowsKeepTheirSpacesAndSkipBlankLines) {
    // The carriage return before a line end is dropped, so the last cell reads "3", while the
    // spaces in " 2 " stay. The line of spaces and the empty line are skipped. The first cell is
    // the key and is not among the values find returns, which leaves a row with only a key an
    // empty list.
    CsvUtil::ParseText("ID,Speed,Power\r\nTop1, 2 ,3\r\n   \r\n\nTopKeyOnly\nTop1,9,9\n");
    EXPECT_EQ(CsvUtil::getLevelCount(), 3);  // four rows, the title row counted
    ASSERT_NE(CsvUtil::find("Top1"), nullptr);
    EXPECT_EQ(*CsvUtil::find("Top1"), (std::vector<std::string>{" 2 ", "3"}));  // first row wins
    ASSERT_NE(CsvUtil::find("TopKeyOnly"), nullptr);
    EXPECT_TRUE(CsvUtil::find("TopKeyOnly")->empty());
    EXPECT_EQ(CsvUtil::find("Nope"), nullptr);
    CsvUtil::Clear();
    EXPECT_EQ(CsvUtil::find("Top1"), nullptr);
}

TEST_F(StateTest, CsvParsesAFileOnceAndAnotherReplacesIt) {
    auto root = std::filesystem::temp_directory_path() / ("qv_csv_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    std::ofstream(root / "one.csv") << "k,1\n";
    std::ofstream(root / "two.csv") << "k,2\n";
    engine::Resources::SetRoot(root);
    ASSERT_TRUE(CsvUtil::parse("one"));
    // The file changes on disk between two parses of the same name. Still reading "1" afterwards
    // proves that the second call kept the rows it had and did not open the file again.
    std::ofstream(root / "one.csv") << "k,changed\n";
    ASSERT_TRUE(CsvUtil::parse("one"));
    EXPECT_EQ(CsvUtil::find("k")->at(0), "1");
    // Only one file's rows are held at a time, so the same key now gives the value from the second
    // file.
    ASSERT_TRUE(CsvUtil::parse("two"));
    EXPECT_EQ(CsvUtil::find("k")->at(0), "2");
    EXPECT_FALSE(CsvUtil::parse("three"));
    // The root leaves the temporary folder before it is deleted, so later lookups do not point at
    // a missing place.
    engine::Resources::SetRoot(QV_TEST_ASSETS);
    std::filesystem::remove_all(root);
}

// The setting becomes part of a resource name, so only a plain name is appended after an
// underscore. The base name itself, an empty value and values with a slash or ".." all give the
// base table.
TEST_F(StateTest, PlayerTopLevelsStaysInsideTheResources) {
    struct Case { const char* value; const char* resource; };
    const Case cases[] = {
        {"PlayerTopLevels", "Data/PlayerTopLevels"},
        {"B", "Data/PlayerTopLevels_B"},
        {"../../etc/passwd", "Data/PlayerTopLevels"},
        {"/etc/passwd", "Data/PlayerTopLevels"},
        {"a/b", "Data/PlayerTopLevels"},
        {"..", "Data/PlayerTopLevels"},
        {"", "Data/PlayerTopLevels"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlayerTopLevels::ResourceNameFor(c.value), c.resource) << c.value;

    LocalMode();
    // Load builds the resource name from this setting and parses it through CsvUtil, whose
    // currentFileName then shows which table was really read.
    DataConfig::PlayerTopLevels("B");
    ASSERT_TRUE(PlayerTopLevels::Load());
    EXPECT_EQ(CsvUtil::currentFileName, "Data/PlayerTopLevels_B");
    DataConfig::PlayerTopLevels("Missing");
    ASSERT_TRUE(PlayerTopLevels::Load());  // falls back to the base table and records it
    EXPECT_EQ(CsvUtil::currentFileName, "Data/PlayerTopLevels");
    EXPECT_EQ(DataConfig::PlayerTopLevels(), "PlayerTopLevels");
}
