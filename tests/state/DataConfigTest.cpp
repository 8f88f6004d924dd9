// Parameters: the table, mode switching, local encodings, remote reads, events, the text setter.
#include "StateTestSupport.h"
#include "state/StageString.h"
#include "state/ThirdPartyConfig.h"
#include <fstream>
#include <set>
#include <unistd.h>  // getpid: worktrees run their tests side by side, each its own temp file

using engine::KeyValueStore;
using engine::RemoteConfig;
using Quorvane::DataConfig;
using Quorvane::Param;
using Quorvane::ParamKind;

TEST_F(StateTest, TheTableHoldsEveryParameterOnce) {
    const auto& t = DataConfig::Table();
    EXPECT_EQ(t.size(), 100u);
    EXPECT_EQ(static_cast<size_t>(Param::Count), t.size());
    std::set<std::string> keys;
    for (const auto& r : t) EXPECT_TRUE(keys.insert(r.key).second) << r.key;
    // Every parameter but one registers a remote default.
    EXPECT_EQ(DataConfig::RemoteDefaults().size(), 99u);
    EXPECT_FALSE(DataConfig::Find("EnableTopTabButtonText")->remoteDefault.has_value());
}

TEST_F(StateTest, ModeDecidesBetweenRemoteAndLocalDefaults) {
    RegisterRemoteDefaults();
    struct Case { int mode; bool infinite; bool tabText; bool multipleDraws; };
    const Case cases[] = {{0, true, false, true}, {2, true, false, true}, {1, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        DataConfig::DataConfigMode(c.mode);
        EXPECT_EQ(DataConfig::Get_Quorvane_Enable_InfiniteLeague(), c.infinite);
        EXPECT_EQ(DataConfig::Get_EnableTopTabButtonText(), c.tabText);
        EXPECT_EQ(DataConfig::Get_Quorvane_Enable_MultipleDraws(), c.multipleDraws);
        EXPECT_EQ(DataConfig::Get_LevelTableId(), "DAB");
        EXPECT_EQ(DataConfig::Get_AdInterval(), 15000);
    }
}

TEST_F(StateTest, RemoteReadsBeforeRegistrationFallBackToEmptyValues) {
    EXPECT_EQ(DataConfig::Get_Quorvane_FOV(), 0);
    EXPECT_EQ(DataConfig::Get_LevelTableId(), "");
    EXPECT_FALSE(DataConfig::Get_Quorvane_Enable_SpecialAttack());
}

TEST_F(StateTest, ActivatedRemoteValuesWinOverDefaults) {
    RegisterRemoteDefaults();
    RemoteConfig::SetFetchedValues({{"Quorvane_FOV", std::int64_t(55)}, {"EnableTopTabButtonText", true},
                                    {"LevelTableId", std::string("EASY")}, {"AdInterval", std::string("8000000000")}});
    EXPECT_EQ(DataConfig::Get_Quorvane_FOV(), 70);  // fetched, not yet active
    RemoteConfig::Activate();
    EXPECT_EQ(DataConfig::Get_Quorvane_FOV(), 55);
    EXPECT_TRUE(DataConfig::Get_EnableTopTabButtonText());
    EXPECT_EQ(DataConfig::Get_LevelTableId(), "EASY");
    // Beyond 32 bits it would wrap into nonsense when read: the service refuses it, the default stays.
    EXPECT_EQ(DataConfig::Get_AdInterval(), 15000);
    EXPECT_EQ(DataConfig::Get_Quorvane_BonusStage_Time(), 20);  // not fetched: its default
}

TEST_F(StateTest, LocalValuesUseEachRowsEncoding) {
    LocalMode();
    struct Case { const char* key; bool isText; const char* text; int number; bool expected; };
    const Case cases[] = {
        {"EnableChallengeStage", true, "yes", 0, false},          // flag-text that does not parse: false
        {"EnableChallengeStage", true, "TRUE", 0, true},
        {"Quorvane_Enable_SpecialAttack", false, "", 2, true},    // flag-int: any non-zero
        {"Quorvane_Enable_SpecialAttack", false, "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.isText) KeyValueStore::SetString(c.key, c.text);
        else KeyValueStore::SetInt(c.key, c.number);
        EXPECT_EQ(std::get<bool>(DataConfig::GetEffective(*DataConfig::IndexOf(c.key))), c.expected);
    }
    DataConfig::EnableChallengeStage(false);
    EXPECT_EQ(KeyValueStore::GetString("EnableChallengeStage"), "False");
    DataConfig::Quorvane_Skip_EnemyBreakProcess(true);
    EXPECT_EQ(KeyValueStore::GetInt("Quorvane_Skip_EnemyBreakProcess", -1), 1);
}

TEST_F(StateTest, DailyMissionGateFollowsTheStartStage) {
    LocalMode();
    DataConfig::EnableDailyMission(true);
    struct Case { const char* start; int level; int sub; bool on; };
    const Case cases[] = {
        {"3-2", 1, 3, false}, {"3-2", 2, 0, false}, {"3-2", 2, 1, true}, {"3-2", 3, 0, true},
        {"abc", 0, 0, true}, {"3", 0, 0, true}, {"1-1", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " at " << c.level << "-" << c.sub);
        DataConfig::DailyMissionStart(c.start);
        Data::CurrentLevel(c.level);
        Data::CurrentSubLevel(c.sub);
        EXPECT_EQ(DataConfig::Get_EnableDailyMission(), c.on);
    }
    DataConfig::EnableDailyMission(false);
    EXPECT_FALSE(DataConfig::Get_EnableDailyMission());
}

TEST_F(StateTest, StageStrings) {
    auto p = Quorvane::ParseStage("2-1");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->league, 2);
    EXPECT_EQ(p->battle, 1);
    EXPECT_FALSE(Quorvane::ParseStage("2"));
    EXPECT_FALSE(Quorvane::ParseStage("x-1"));
    EXPECT_TRUE(Quorvane::ParseStage("4-2-9"));
    auto parts = Quorvane::SplitStage("1-x");
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_FALSE(parts[1].has_value());
}

TEST_F(StateTest, LocalSettersRaiseTheirEvents) {
    std::vector<std::string> seen;
    DataConfig::OnEnableChallengeStage.Add([&](bool v) { seen.push_back(v ? "challenge:on" : "challenge:off"); });
    DataConfig::OnNotificationSetting.Add([&] { seen.push_back("notification"); });
    DataConfig::OnChallengeStageLevelTabelId.Add([&] { seen.push_back("challengeTable"); });
    DataConfig::OnChangeDailyMissionTableId.Add([&](bool v) { seen.push_back(v ? "mission:true" : "mission:false"); });
    DataConfig::EnableChallengeStage(false);
    DataConfig::Quorvane_PushNotification_MessageId(2);
    DataConfig::Quorvane_PushNotification_Time("08:30");
    DataConfig::ChallengeStageLevelTableId("x");
    DataConfig::DailyMissionTableId("1");
    DataConfig::LevelTableId("DAB");  // no event
    EXPECT_EQ(seen, (std::vector<std::string>{"challenge:off", "notification", "notification", "challengeTable", "mission:false"}));
}

TEST_F(StateTest, SetLocalFromTextChecksNameAndKind) {
    struct Case { const char* key; const char* value; bool ok; };
    const Case cases[] = {
        {"Quorvane_FOV", "60", true}, {"Quorvane_FOV", "wide", false}, {"Quorvane_FOV", "6.5", false},
        {"EnableChallengeStage", "false", true}, {"Quorvane_Enable_SpecialAttack", "0", true},
        {"Quorvane_Enable_SpecialAttack", "maybe", false}, {"LevelTableId", "EASY", true}, {"NoSuchKey", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.value);
        KeyValueStore::DeleteAll();
        std::string error;
        EXPECT_EQ(DataConfig::SetLocalFromText(c.key, c.value, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(DataConfig::DataConfigMode(), 1);
            EXPECT_TRUE(KeyValueStore::HasKey(c.key));
        } else {
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(KeyValueStore::Entries().empty());  // nothing written, mode untouched
        }
    }
    std::string error;
    DataConfig::SetLocalFromText("Quorvane_FOV", "60", error);
    EXPECT_EQ(DataConfig::Get_Quorvane_FOV(), 60);
}

TEST_F(StateTest, TemplateConfigReadsByMode) {
    using ThirdParty::Config;
    using ThirdParty::ConfigData;
    ASSERT_EQ(ConfigData::Instance, nullptr);
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval), 15);  // before the component exists
    EXPECT_EQ(ConfigData::Mode(), ConfigData::ConfigMode::Local);

    KeyValueStore::SetInt("ShowAppReviewMission", 5);
    ConfigData component;
    component.Awake();
    EXPECT_EQ(ConfigData::GetValue<int>(Config::ShowAppReviewMission), 5);
    EXPECT_EQ(ConfigData::GetValue<std::string>(Config::NotificationTime), "19:00");

    std::vector<ConfigData::ConfigMode> modes;
    ConfigData::ChangeConfigMode().Add([&](ConfigData::ConfigMode m) { modes.push_back(m); });
    ConfigData::SetRemoteValue(Config::is_gdpr_countries, RemoteConfig::ConfigValue{"true", RemoteConfig::ValueSource::Remote});
    ConfigData::SetRemoteValue(Config::AdInterval, RemoteConfig::ConfigValue{"30", RemoteConfig::ValueSource::Remote});
    ConfigData::Mode(ConfigData::ConfigMode::Remote);
    EXPECT_TRUE(ConfigData::GetValue<bool>(Config::is_gdpr_countries));
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval), 30);
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval, ConfigData::ConfigMode::Local), 15);
    EXPECT_EQ(modes.size(), 1u);

    std::vector<Config> updated;
    ConfigData::UpdateConfig().Add([&](Config c) { updated.push_back(c); });
    ConfigData::CopyRemoteToLocal();
    EXPECT_EQ(KeyValueStore::GetInt("AdInterval"), 30);
    EXPECT_EQ(KeyValueStore::GetInt("is_gdpr_countries"), 1);
    EXPECT_EQ(updated.size(), 5u);

    auto defaults = ConfigData::GetDefaults();
    ASSERT_EQ(defaults.size(), 5u);
    EXPECT_EQ(defaults[2].first, "NotificationTime");
    EXPECT_EQ(component.store.at(Config::is_gdpr_countries)->displayName, "GDPR");
    EXPECT_EQ(component.store.at(Config::AdInterval)->displayName, "AdInterval");

    const ThirdParty::DefaultValueAttribute none{};
    ThirdParty::OverrideDeclarationForTest(Config::EnableProdDebug, &none);
    EXPECT_THROW(ConfigData::Data(Config::EnableProdDebug), std::invalid_argument);
    ThirdParty::OverrideDeclarationForTest(Config::EnableProdDebug, nullptr);
    component.OnDestroy();
    EXPECT_EQ(ConfigData::Instance, nullptr);
}

TEST(RemoteConfigService, TypedReadsAndFetchOutcomes) {
    RemoteConfig::Reset();
    RemoteConfig::SetDefaults({{"b", true}, {"i", std::int64_t(3)}, {"d", 2.5}, {"s", std::string("x")}});
    EXPECT_TRUE(RemoteConfig::GetValue("b").BooleanValue());
    EXPECT_EQ(RemoteConfig::GetValue("i").LongValue(), 3);
    EXPECT_EQ(RemoteConfig::GetValue("d").DoubleValue(), 2.5);
    EXPECT_EQ(RemoteConfig::GetValue("d").LongValue(), 2);
    EXPECT_EQ(RemoteConfig::GetValue("s").source, RemoteConfig::ValueSource::Default);
    EXPECT_EQ(RemoteConfig::GetValue("none").source, RemoteConfig::ValueSource::Static);

    int completions = 0;
    // Neither http(s) nor a file: refused without any transport, and still completed.
    RemoteConfig::Fetch("ftp://example.invalid/config", [&](bool ok) { completions += ok ? 10 : 1; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, RemoteConfig::LastFetchStatus::Failure);

    auto file = std::filesystem::temp_directory_path() / ("qv_remote_config_test_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"i": 9, "b": false, "s": "y", "new": "z"})";
    RemoteConfig::Fetch("file://" + file.string(), [&](bool ok) { completions += ok ? 10 : 1; });
    EXPECT_EQ(completions, 11);
    EXPECT_EQ(RemoteConfig::GetValue("i").LongValue(), 3);  // until activated
    EXPECT_TRUE(RemoteConfig::Activate());
    EXPECT_EQ(RemoteConfig::GetValue("i").LongValue(), 9);
    EXPECT_FALSE(RemoteConfig::GetValue("b").BooleanValue());
    EXPECT_EQ(RemoteConfig::GetValue("new").source, RemoteConfig::ValueSource::Remote);
    EXPECT_EQ(RemoteConfig::GetValue("d").source, RemoteConfig::ValueSource::Default);
    EXPECT_FALSE(RemoteConfig::Activate());
    std::filesystem::remove(file);
    RemoteConfig::Reset();
}
