// Progress store: fresh-install reads, setter rules, flags, records, the daily-mission gate, Clear().
#include "platform/core/Services.h"
#include "state/DataListeners.h"
#include "StateTestSupport.h"
#include "state/DateTimeText.h"
#include "state/HyperCasualTemplate.h"

using engine::KeyValueStore;
using Quorvane::Config;
using Quorvane::DataConfig;

TEST_F(StateTest, FreshInstallReads) {
    EXPECT_EQ(Data::CurrentLevel(), 0);
    EXPECT_EQ(Data::CurrentSubLevel(), 0);
    EXPECT_EQ(Data::CurrentCoin(), 0);
    EXPECT_TRUE(Data::IsSoundOn());
    EXPECT_TRUE(Data::IsVibrationOn());
    EXPECT_EQ(Data::CurrentBrushName(), "Normal");
    EXPECT_TRUE(Data::IsNewGame());
    EXPECT_EQ(Data::EndlessModeHighScore(), -1);
    EXPECT_EQ(Data::EndlessModeFreePlayCount(), -1);
    EXPECT_EQ(Data::ReleasedChallengeStageNo(), 1);
    EXPECT_EQ(Data::CheckDailyMissionDay(), 1);
    EXPECT_FALSE(Data::IsEnableUpgrade());
    EXPECT_TRUE(Data::IsShowStageProp());
    EXPECT_EQ(Data::EnemySpeedDebug(), "");
    EXPECT_TRUE(Data::IsFirstBattle());
    EXPECT_TRUE(Data::StageScore().stageScores.empty());
    EXPECT_EQ(Data::DailyMissionScore().BestTime, 999.0f);
    EXPECT_EQ(Data::CurrBrushConfig, BrushConfig{});
    EXPECT_EQ(Data::CurrBrushConfig.attackPoint, 1);
    EXPECT_FALSE(Data::WingPoints.has_value());
    // Reading must not write: a fresh install stays an empty store.
    EXPECT_TRUE(KeyValueStore::Entries().empty());
}

TEST_F(StateTest, CachedValuesAreReadOnceAndRunTimeValuesStartFromThem) {
    KeyValueStore::SetInt("CurrentSubLevel", 2);
    KeyValueStore::SetInt("CurrentCoin", 450);
    Data::Reinitialize();
    EXPECT_EQ(Data::PreviousSubLevel, 2);
    EXPECT_EQ(Data::CurrentUICoin, 450);
    KeyValueStore::SetInt("CurrentCoin", 1);  // behind Data's back: the cache wins until relaunch
    EXPECT_EQ(Data::CurrentCoin(), 450);
}

TEST_F(StateTest, CurrentLevelWrapsUnlessTheLeagueIsInfinite) {
    struct Case { int value; bool infinite; int stored; };
    const Case cases[] = {{28, false, 0}, {28, true, 28}, {40, true, 40}, {-1, false, 27}, {-1, true, 27}, {27, false, 27}, {5, false, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.infinite ? " infinite" : ""));
        LocalMode();
        DataConfig::Quorvane_Enable_InfiniteLeague(c.infinite);
        Data::CurrentLevel(c.value);
        EXPECT_EQ(Data::CurrentLevel(), c.stored);
        EXPECT_EQ(KeyValueStore::GetInt("CurrentLevel", -99), c.stored);
    }
}

TEST_F(StateTest, CurrentSubLevelIsClampedToTheLeague) {
    struct Case { int maxSub; int value; int stored; };
    const Case cases[] = {{4, 4, 3}, {4, -2, 0}, {4, 2, 2}, {6, 5, 5}, {6, 9, 5}};
    for (const auto& c : cases) {
        Config::maxSubLevel = c.maxSub;
        Data::CurrentSubLevel(c.value);
        EXPECT_EQ(KeyValueStore::GetInt("CurrentSubLevel", -99), c.stored) << c.maxSub << "/" << c.value;
    }
    Config::maxSubLevel = 4;
    Data::CurrentSubLevel(2);
    EXPECT_TRUE(Data::IsFinalGame());
    Data::CurrentSubLevel(3);
    EXPECT_TRUE(Data::IsChampion());
}

TEST_F(StateTest, FlagTextKeysParseByTheirOwnRule) {
    struct Case { const char* stored; bool showStageProp; bool enableUpgrade; };
    const Case cases[] = {{"True", true, true}, {"true", true, true}, {"FALSE", false, false},
                          {" false ", false, false}, {"yes", true, false}, {"1", true, false}, {"", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        KeyValueStore::SetString("IsShowStageProp", c.stored);
        KeyValueStore::SetString("IsEnableUpgrade", c.stored);
        EXPECT_EQ(Data::IsShowStageProp(), c.showStageProp);
        EXPECT_EQ(Data::IsEnableUpgrade(), c.enableUpgrade);
    }
    Data::IsTutorialEnded(true);
    EXPECT_EQ(KeyValueStore::GetString("IsTutorialEnded"), "True");
}

TEST_F(StateTest, FlagIntKeysAreTrueOnlyForOne) {
    KeyValueStore::SetInt("IsSoundOn", 2);
    EXPECT_FALSE(Data::IsSoundOn());
    Data::IsSoundOn(true);
    EXPECT_EQ(KeyValueStore::GetInt("IsSoundOn", -1), 1);
    // The template's reader of the same key tests for any non-zero value.
    KeyValueStore::SetInt("IsSoundOn", 2);
    EXPECT_TRUE(HyperCasualTemplate::Data::IsSoundOn());
}

TEST_F(StateTest, ShowStagePropRaisesItsEvent) {
    std::vector<bool> seen;
    Data::IsShowStagePropAction.Add([&](bool v) { seen.push_back(v); });
    Data::IsShowStageProp(false);
    Data::IsShowStageProp(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(KeyValueStore::GetString("IsShowStageProp"), "True");
}

TEST_F(StateTest, DebugOverridesStoreNumbersDeleteOnEmptyAndIgnoreText) {
    std::vector<int> raised;
    Data::EnemySpeedDebugAction.Add([&](int v) { raised.push_back(v); });
    Data::EnemySpeedDebug("12");
    EXPECT_EQ(Data::EnemySpeedDebug(), "12");
    Data::EnemySpeedDebug("fast");
    EXPECT_EQ(Data::EnemySpeedDebug(), "12");
    Data::EnemySpeedDebug("");
    EXPECT_FALSE(KeyValueStore::HasKey("EnemySpeedDebug"));
    EXPECT_EQ(raised, std::vector<int>{12});
}

TEST_F(StateTest, LanguageOverrideRefreshesTexts) {
    struct Texts : LocalizationRefresh {
        int refreshed = 0;
        void RefreshLocalization() override { ++refreshed; }
    } texts;
    engine::Services::Bind<LocalizationRefresh>(&texts);
    int& refreshed = texts.refreshed;
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {4, 4}, {5, 0}, {-3, 0}};
    for (auto [stored, shown] : cases) {
        Data::StoredSystemLanguage(stored);
        EXPECT_EQ(Data::SetSystemLanguage(), shown) << stored;
    }
    EXPECT_EQ(refreshed, 5);
    EXPECT_EQ(KeyValueStore::GetInt("SetSystemLanguage", -1), -3);
}

TEST_F(StateTest, RecordGetterHandsOutTheCachedRecord) {
    auto& score = Data::StageScore();
    score.stageScores.push_back({2, 1, 3});
    EXPECT_EQ(&Data::StageScore(), &score);
    EXPECT_FALSE(KeyValueStore::HasKey("StageScore"));  // mutation alone does not store
    Data::StageScore(score);
    EXPECT_EQ(KeyValueStore::GetString("StageScore"), R"({"stageScores":[{"league":2,"battle":1,"playCount":3}]})");
    Data::Reinitialize();
    EXPECT_EQ(Data::StageScore().stageScores.at(0).playCount, 3);
}

TEST_F(StateTest, RecordsWriteMembersInDeclarationOrder) {
    ::ChallengeScore c;
    c.lastLevelTableId = "2_initial_2";
    c.stageScores.emplace_back(1, 2, 30.5f);
    Data::ChallengeScore(c);
    EXPECT_EQ(KeyValueStore::GetString("ChallengeScore"),
              R"({"lastLevelTableId":"2_initial_2","stageScores":[{"stageNo":1,"playCount":2,"bestTime":30.5,)"
              R"("isUnlock":false,"isGetInitialReward":false,"isShowAds":false}]})");
    Data::SpecialBladeEvent(::SpecialBladeEvent{3, 2, 1});
    EXPECT_EQ(KeyValueStore::GetString("SpecialBladeEvent"), R"({"TotalCount":3,"FreeCount":2,"RewardCount":1})");
}

TEST_F(StateTest, StoredRecordTextsReadLeniently) {
    struct Case { const char* text; int brushes; int firstNum; };
    const Case cases[] = {
        {R"({"brushData":[{"name":"Thick","num":4}]})", 1, 4},
        {R"({"brushData":[{"name":"Thick"}]})", 1, 0},       // missing member keeps its default
        {R"({"other":1})", 0, -1},                           // unknown members are ignored
        {R"({"brushData":"Thick"})", 0, -1},                 // wrong type: fresh record
        {R"({"brushData":[{"name":5,"num":4}]})", 0, -1},
        {"not json at all", 0, -1},
        {"[1,2]", 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        KeyValueStore::SetString("Brush_Data", c.text);
        KeyValueStore::SetInt("CurrentCoin", 77);
        Data::Reinitialize();
        const auto& b = Data::Brush_Data();
        ASSERT_EQ(static_cast<int>(b.brushData.size()), c.brushes);
        if (c.brushes) {
            EXPECT_EQ(b.brushData[0].num, c.firstNum);
        }
        EXPECT_EQ(Data::CurrentCoin(), 77);  // the other keys are untouched
    }
    KeyValueStore::SetString("DailyMissionScore", R"({"WinBattleCount":4})");
    Data::Reinitialize();
    EXPECT_EQ(Data::DailyMissionScore().WinBattleCount, 4);
    EXPECT_EQ(Data::DailyMissionScore().BestTime, 999.0f);
    EXPECT_TRUE(DateTimeText::Parse(Data::DailyMissionScore().LimitDateTime).has_value());
}

TEST_F(StateTest, DailyMissionScoreIsKeptOnlyWhileMissionsAreOnAndReached) {
    // Start stage "3-2": league 3, battle 2.
    struct Case { bool enabled; int level; int subLevel; bool kept; };
    const Case cases[] = {
        {false, 5, 0, false}, {true, 1, 2, false}, {true, 2, 0, false},
        {true, 2, 1, true}, {true, 3, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << c.level << "-" << c.subLevel);
        LocalMode();
        DataConfig::EnableDailyMission(c.enabled);
        DataConfig::DailyMissionStart("3-2");
        Data::CurrentLevel(c.level);
        Data::CurrentSubLevel(c.subLevel);
        Data::DailyMissionDay(4);
        ::DailyMissionScore s;
        s.WinBattleCount = 9;
        Data::DailyMissionScore(s);
        EXPECT_EQ(Data::DailyMissionScore().WinBattleCount, c.kept ? 9 : 0);
        EXPECT_EQ(Data::DailyMissionDay(), c.kept ? 4 : 0);
        EXPECT_TRUE(KeyValueStore::HasKey("DailyMissionScore"));
    }
}

TEST_F(StateTest, FreePlayIntervalUsesTheClampedParameter) {
    using namespace std::chrono;
    EXPECT_TRUE(Data::IsFreePlayIntervalHoursPassed());  // never played
    LocalMode();
    struct Case { int param; int hoursAgo; bool passed; };
    const Case cases[] = {{24, 25, true}, {24, 23, false}, {100, 50, true}, {100, 48, false}, {-5, 0, true}};
    for (const auto& c : cases) {
        DataConfig::Quorvane_EndlessMode_FreePlayIntervalHours(c.param);
        Data::EndlessModeLastPlayTimeStamp(DateTimeText::Format(system_clock::now() - hours(c.hoursAgo)));
        EXPECT_EQ(Data::IsFreePlayIntervalHoursPassed(), c.passed) << c.param << " " << c.hoursAgo;
    }
    Data::SetEndlessModeLastPlayTimeStamp();
    DataConfig::Quorvane_EndlessMode_FreePlayIntervalHours(1);
    EXPECT_FALSE(Data::IsFreePlayIntervalHoursPassed());
    Data::EndlessModeLastPlayTimeStamp("garbage");
    EXPECT_TRUE(Data::IsFreePlayIntervalHoursPassed());
}

TEST_F(StateTest, EndlessHighScoreOnlyGrows) {
    struct Ranking : EndlessRecordListener {
        int records = 0;
        void OnEndlessNewRecord() override { ++records; }
    } ranking;
    engine::Services::Bind<EndlessRecordListener>(&ranking);
    int& records = ranking.records;
    for (int level : {3, 2, 5, 5}) {
        Data::CurrentLevelEndlessMode = level;
        Data::TrySaveEndlessModeHighScore();
    }
    EXPECT_EQ(Data::EndlessModeHighScore(), 5);
    EXPECT_EQ(records, 2);
}

TEST_F(StateTest, ClearErasesTheStoreAndResetsWhatItMust) {
    Data::CurrentLevel(4);
    Data::CurrentCoin(900);
    Data::LastChangeSkin("Top3");
    Data::StageScore().stageScores.push_back({1, 1, 1});
    LocalMode();
    DataConfig::LevelTableId("EASY");
    Data::IsSpecialBlade = true;
    Data::CanCheckShowVipChallenger = true;
    Data::CanCheckShowBonusStage = true;
    Data::IsChallengeStage = true;
    Data::CurrentChallengeLevel = 2;
    Data::WingPoints = std::vector<Data::Stroke>{{{1, 0, 0}}};
    Data::CurrInk = 0.5f;
    Data::CoinWin = 70;
    Data::CurrentLevelEndlessMode = 9;

    Data::Clear();

    EXPECT_TRUE(KeyValueStore::Entries().empty());
    EXPECT_EQ(DataConfig::DataConfigMode(), 0);
    EXPECT_EQ(Data::CurrentLevel(), 0);
    EXPECT_EQ(Data::CurrentCoin(), 0);
    EXPECT_EQ(Data::LastChangeSkin(), "");
    EXPECT_TRUE(Data::StageScore().stageScores.empty());
    EXPECT_FALSE(Data::IsChallengeStage);
    EXPECT_EQ(Data::CurrentChallengeLevel, 0);
    EXPECT_FALSE(Data::WingPoints.has_value());
    EXPECT_EQ(Data::CurrInk, 0.0f);
    EXPECT_EQ(Data::CoinWin, 0);
    EXPECT_EQ(Data::CurrentUICoin, 0);
    EXPECT_EQ(Data::CurrentLevelEndlessMode, 0);
    // Left as they were.
    EXPECT_TRUE(Data::IsSpecialBlade);
    EXPECT_TRUE(Data::CanCheckShowVipChallenger);
    EXPECT_TRUE(Data::CanCheckShowBonusStage);
}

TEST_F(StateTest, TemplateSettingsFollowTheirDeclaredDefaults) {
    using HyperCasualTemplate::Data;
    using T = Data::DataType;
    EXPECT_TRUE(Data::GetValue<bool>(T::IsVibrationOn));
    EXPECT_EQ(Data::GetValue<int>(T::CurrentLanguage), -1);
    EXPECT_FALSE(Data::GetValue<bool>(T::GdprAdvertising));
    Data::SetValue(T::GdprCheckState, 2);
    Data::SetValue(T::GdprAdvertising, true);
    EXPECT_EQ(KeyValueStore::GetInt("GdprCheckState"), 2);
    EXPECT_EQ(KeyValueStore::GetInt("GdprAdvertising"), 1);
    EXPECT_THROW(
        {
            try {
                Data::SetValue(T::GdprCheckState, std::vector<int>{});
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "The type of the value is an unsupported type.");
                throw;
            }
        },
        std::invalid_argument);
    const ThirdParty::DefaultValueAttribute none{};
    Data::OverrideDeclarationForTest(T::GdprCheckState, &none);
    try {
        Data::GetValue<int>(T::GdprCheckState);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The type of the default is an unsupported type.");
    }
    Data::OverrideDeclarationForTest(T::GdprCheckState, nullptr);

    HyperCasualTemplate::PlayData pd;
    pd.details.push_back({3, 2});
    HyperCasualTemplate::StaticValues::PlayData(pd);
    EXPECT_EQ(KeyValueStore::GetString("HCG.PlayData"), R"({"details":[{"Level":3,"PlayCount":2}]})");
    EXPECT_EQ(HyperCasualTemplate::StaticValues::PlayData().details.at(0).Level, 3);
}
