// Data by name for the automation: the dump lists everything, `set` goes through the setters.
#include "StateTestSupport.h"

using engine::KeyValueStore;

TEST_F(StateTest, DumpListsPersistentAndRunTimeValues) {
    auto d = Data::DumpJson();
    for (const char* name : {"CurrentLevel", "IsNewGame", "StageScore", "DailyMissionScore", "_SetSystemLanguage",
                             "EnemyPowerDebug", "WingPoints", "CurrBrushConfig", "AdStartStage", "CurrentLevelEndlessMode",
                             "IsChampion", "randomMapStage", "Quorvane_FOV"})
        EXPECT_TRUE(d.contains(name)) << name;
    EXPECT_EQ(d["EndlessModeHighScore"], -1);
    EXPECT_EQ(d["CurrentBrushName"], "Normal");
    EXPECT_TRUE(d["WingPoints"].is_null());
    EXPECT_EQ(d["AdStartStage"], nlohmann::json::array({1, 1}));
    EXPECT_TRUE(KeyValueStore::Entries().empty());  // dumping reads only
}

TEST_F(StateTest, SetByNameAppliesTheSetterRules) {
    struct Case { const char* name; const char* value; bool ok; const char* property; nlohmann::json expected; };
    const Case cases[] = {
        {"CurrentLevel", "28", true, "CurrentLevel", 0},
        {"CurrentLevel", "-1", true, "CurrentLevel", 27},
        {"CurrentSubLevel", "9", true, "CurrentSubLevel", 3},
        {"CurrentCoin", "5000", true, "CurrentCoin", 5000},
        {"CurrentCoin", "lots", false, "CurrentCoin", 5000},
        {"IsSoundOn", "false", true, "IsSoundOn", false},
        {"IsShowStageProp", "0", true, "IsShowStageProp", false},
        {"EnemySpeedDebug", "fast", false, "EnemySpeedDebug", ""},
        {"EnemySpeedDebug", "4", true, "EnemySpeedDebug", "4"},
        {"IsBonusStageAccepted", "true", true, "IsBonusStageAccepted", true},
        {"MaxInk", "1.5", true, "MaxInk", 1.5},
        {"AdStartStage", "3-2", true, "AdStartStage", nlohmann::json::array({3, 2})},
        {"CurrBrushConfig", R"({"power": 150})", true, "CurrBrushConfig",
         {{"speed", 100}, {"power", 150}, {"turnSpeed", 100}, {"ink", 100}, {"lineThickness", 100}, {"sphereSize", 100}, {"attackPoint", 1}}},
        {"WingPoints", "[[[1,0,0],[0.25,0.5,0]]]", true, "WingPoints", nlohmann::json::parse("[[[1,0,0],[0.25,0.5,0]]]")},
        {"SpecialBladeEvent", R"({"TotalCount": 2})", true, "SpecialBladeEvent", {{"TotalCount", 2}, {"FreeCount", 0}, {"RewardCount", 0}}},
        {"SpecialBladeEvent", R"({"TotalCount": "x"})", false, "SpecialBladeEvent", {{"TotalCount", 2}, {"FreeCount", 0}, {"RewardCount", 0}}},
        {"IsChampion", "false", false, "IsChampion", true},  // read-only; sub-level 3 is the champion
        {"NoSuchThing", "1", false, "CurrentCoin", 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.value);
        std::string error;
        EXPECT_EQ(Data::SetByName(c.name, c.value, error), c.ok);
        EXPECT_EQ(error.empty(), c.ok) << error;
        EXPECT_EQ(Data::DumpJson()[c.property], c.expected);
    }
    EXPECT_EQ(KeyValueStore::GetInt("CurrentSubLevel", -1), 3);
}
