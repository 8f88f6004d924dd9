// The services facade on its own: analytics before and after the set-up, consent gating, and the daily reminder's plan.
#include "../support/LocalHttpServer.h"
#include "platform/content/Resources.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "platform/services/Http.h"
#include "platform/services/Notifications.h"
#include "platform/services/Social.h"
#include "platform/services/RemoteConfig.h"
#include "platform/store/KeyValueStore.h"
#include "services/AttributionSession.h"
#include "services/Consent.h"
#include "services/FirebaseController.h"
#include "services/SendEvent.h"
#include "services/ThirdPartyManager.h"
#include "services/ServiceSettings.h"
#include "services/ThirdPartySDK.h"
#include "state/HyperCasualTemplate.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/DateTimeText.h"
#include "state/Localization.h"
#include "state/ThirdPartyConfig.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>  // getpid: worktrees run their tests side by side, each its own temp file

namespace {

// Runs the services facade and the template kit on an in-memory store and judges them mainly by
// the engine events they emit. SetUp clears the shared singletons and hooks a recorder that
// appends each event to one vector, which the tests then filter by name. Creating the facade only
// begins its set-up, and the frames run afterwards complete it. Settings such as the consent
// region or the config address are therefore put in place after SetUp and before the facade is
// created.
class Facade : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogQuiet(true);
        engine::Engine::Reset();
        engine::Resources::SetRoot(QV_TEST_ASSETS);
        engine::KeyValueStore::OpenInMemory();
        engine::RemoteConfig::Reset();
        engine::Http::Reset();
        engine::Analytics::Reset();
        engine::Ads::Reset();
        engine::Notifications::Reset();
        engine::Social::Reset();
        engine::DateTime::Reset();
        ServiceSettings::Reset();
        // Set after Reset, which would otherwise undo it. Tests that need a fetch replace it with
        // their own address.
        ServiceSettings::remoteConfigUrl = "none";
        Data::Reinitialize();
        // The listener gets a bare pointer to the fixture's vector, so it has to be unhooked
        // before the fixture is destroyed.
        engine::EventLog::SetListener(&Record, &events);
    }
    void TearDown() override {
        // Unhooked first, so nothing emitted by the resets below is recorded.
        engine::EventLog::SetListener(nullptr, nullptr);
        engine::Engine::Reset();
        engine::DateTime::Reset();
    }
    // Five frames are enough for the facade to finish its set-up; right after Create it still
    // drops events.
    ThirdPartySDK* StartedFacade() {
        ThirdPartySDK* sdk = ThirdPartySDK::Create();
        for (int i = 0; i < 5; ++i) engine::Engine::RunFrame(1.0f / 60.0f);
        return sdk;
    }
    std::vector<nlohmann::json> Analytics() const {
        std::vector<nlohmann::json> out;
        for (const auto& [name, fields] : events)
            if (name == "analytics") out.push_back(fields);
        return out;
    }
    static void Record(std::string_view event, const nlohmann::json& fields, void* user) {
        // The cast must name exactly the type of the vector handed over in SetUp, as void* carries
        // no check.
        static_cast<std::vector<std::pair<std::string, nlohmann::json>>*>(user)->emplace_back(std::string(event), fields);
    }
    static void LocalParam(const std::string& key, const std::string& value) {
        std::string error;
        // A refused text fails the test and shows the parser's error. ASSERT leaves only this
        // helper, so the calling test runs on.
        ASSERT_TRUE(Quorvane::DataConfig::SetLocalFromText(key, value, error)) << error;
    }
    std::vector<nlohmann::json> Named(const std::string& event) const {
        std::vector<nlohmann::json> out;
        for (const auto& [name, fields] : events)
            if (name == event) out.push_back(fields);
        return out;
    }
    // Frames until the condition holds, with the HTTP transfers given time to move; bounded in frames.
    template <class Cond> void RunUntil(Cond cond) {
        // Running out of frames is not reported here; callers check the condition again or assert
        // on its results.
        for (int i = 0; i < 2000 && !cond(); ++i) {
            engine::Http::PollWait(5);
            engine::Engine::RunFrame(1.0f / 60.0f);
        }
    }
    // Values a previous launch activated, so a failing fetch has no shipped stand-in.
    static void EarlierLaunchActivated(const engine::RemoteConfig::ValueMap& values) {
        // The order matters: fetched values become active, the active ones are saved to the store,
        // and Reset then clears the memory, so that the next start has only the saved copy to
        // read.
        engine::RemoteConfig::SetFetchedValues(values);
        engine::RemoteConfig::Activate();
        engine::RemoteConfig::SaveActive();
        engine::RemoteConfig::Reset();
    }
    std::vector<std::pair<std::string, nlohmann::json>> events;
};

}  // namespace

TEST_F(Facade, EventsBeforeTheSetUpAreDroppedAndLevelEndReadsAsTheTableSays) {
    ThirdPartySDK* sdk = ThirdPartySDK::Create();
    sdk->AnalyticsLevelEnd(1, 3, true, 10, false, 1, 12.5f);
    // The early event is dropped, not held back: after the set-up just the two later calls show
    // up.
    EXPECT_TRUE(Analytics().empty());
    for (int i = 0; i < 5; ++i) engine::Engine::RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(sdk->isFirebaseInitialized);
    sdk->AnalyticsLevelEnd(1, 3, true, 10, false, 1, 12.5f);
    sdk->AnalyticsLevelEnd(1, 3, false, 0, true, 2, 3.0f);
    auto sent = Analytics();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["name"], "level_end");
    EXPECT_EQ(sent[0]["params"]["level_name"], "1-3_win_DAB");
    // Fits 1 * 100 + 3, the two numbers that level_name writes as 1-3. The success flag is sent as
    // text, not as a number.
    EXPECT_EQ(sent[0]["params"]["level_number"], 103);
    EXPECT_EQ(sent[0]["params"]["success"], "1");
    EXPECT_EQ(sent[1]["params"]["level_name"], "r_1-3_lose_DAB");
    EXPECT_EQ(sent[1]["params"]["success"], "0");
}

TEST_F(Facade, TheCohortNumberIsDrawnOnceAndKept) {
    StartedFacade();
    // The fallback 0 lies outside 1 to 12, so a seed that was never stored fails the next check.
    int seed = engine::KeyValueStore::GetInt("user_property_seed", 0);
    EXPECT_GE(seed, 1);
    EXPECT_LE(seed, 12);
    // Stands for a relaunch: the engine starts afresh while the key-value store keeps the seed.
    engine::Engine::Reset();
    events.clear();
    StartedFacade();
    EXPECT_EQ(engine::KeyValueStore::GetInt("user_property_seed", 0), seed);
    // The events were cleared before the second start, so this shows that a kept seed is not
    // reported again.
    for (const auto& [name, fields] : events) EXPECT_NE(name, "analytics_user_property");
}

TEST_F(Facade, InAConsentRegionAnalyticsWaitsForTheAnswerAndStopsWhenItIsWithdrawn) {
    // Set before the facade is created, so its start already finds a region that needs an answer.
    ServiceSettings::consentRegion = "yes";
    ThirdPartySDK* sdk = StartedFacade();
    EXPECT_FALSE(sdk->MAX_Initialized);  // no advert SDK before the answer either
    sdk->AnalyticsLogEventWithoutParameter("before");
    Consent::SetAnalyticsAnswer(true);
    Consent::SetAdvertisingAnswer(true);
    Consent::SetState(Consent::Agreed);
    // No frame runs between the answers and this check, so the advert SDK has to start within
    // those calls.
    EXPECT_TRUE(sdk->MAX_Initialized);
    sdk->AnalyticsLogEventWithoutParameter("agreed");
    EXPECT_TRUE(engine::Ads::HasUserConsent());
    Consent::SetAnalyticsAnswer(false);  // the settings panel's entry point
    sdk->AnalyticsLogEventWithoutParameter("withdrawn");
    auto sent = Analytics();
    // Neither the event before the answer nor the one after the withdrawal appears, not even late:
    // "before" is not held and sent on agreement.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], "agreed");
    // Advertising withdrawn: adverts go on (they pay the rewards) but the SDK is told not to fit them to the player.
    Consent::SetAdvertisingAnswer(false);
    EXPECT_FALSE(engine::Ads::HasUserConsent());
    EXPECT_TRUE(sdk->MAX_Initialized);
    Consent::SetAdvertisingAnswer(true);
    EXPECT_TRUE(engine::Ads::HasUserConsent());
}

TEST_F(Facade, ReminderTimeOfDayParsedClampedAndMovedToTheNextDay) {
    ThirdPartySDK* sdk = StartedFacade();
    struct Case {
        const char* time;
        int hour, minute;
    };
    // Hours and minutes are clamped separately, 25:70 to 23:59. Text without a number reads as 0,
    // a missing minute part as 0, and "5x" counts as a bad minute part, so it gives 0 and not 5.
    const Case cases[] = {{"19:00", 19, 0}, {"25:70", 23, 59}, {"abc", 0, 0}, {"7", 7, 0}, {"08:5x", 8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        LocalParam("Quorvane_PushNotification_Time", c.time);  // the setter re-plans through the subscription
        ASSERT_TRUE(sdk->pushBody);
        std::tm tm{};
        // The setting is a time of day on the player's clock, so the planned moment is read back
        // in local time.
        localtime_r(&sdk->pushBody->setDateTime, &tm);
        EXPECT_EQ(tm.tm_hour, c.hour);
        EXPECT_EQ(tm.tm_min, c.minute);
    }
    LocalParam("Quorvane_PushNotification_Time", "19:00");
    auto at2030 = DateTimeText::Parse("2026-12-24 20:30:00");
    ASSERT_TRUE(at2030);
    engine::DateTime::SetNow(*at2030);
    // The plan just made used the earlier clock, so it is made again now that the time is 20:30.
    sdk->AddNotificationCalendar();
    sdk->OnFocusChanged(false);
    // A second loss of focus must not add a second reminder.
    sdk->OnFocusChanged(false);
    ASSERT_EQ(engine::Notifications::Schedule().size(), 1u);
    const auto& n = engine::Notifications::Schedule()[0];
    EXPECT_EQ(n.channel, "sand-ch_0");
    // 19:00 has passed at 20:30, so the reminder moves to the next day: 22.5 hours, or 81000
    // seconds. One second of slack is allowed.
    EXPECT_NEAR(static_cast<double>(n.fireAt - std::chrono::system_clock::to_time_t(engine::DateTime::Now())), 81000.0, 1.0);
}

TEST_F(Facade, ReminderTextComesFromTheChosenMessageSet) {
    ThirdPartySDK* sdk = StartedFacade();
    // Compared letter for letter with what the facade returns, so a change to the shipped text has
    // to be made here too.
    const std::vector<std::string> set2 = {"Draw a strongest spinenr!", "Flip off your opponent!",
                                           "Win through the tournament and become the best!"};
    const std::vector<std::string> set3 = {"Next opponent is waiting.", "Chance to learn a new skill.", "Here comes a new opponent."};
    struct Case {
        const char* id;
        const std::vector<std::string>* set;
    };
    // An id above the last set, here 7, falls back to set 3.
    const Case cases[] = {{"2", &set2}, {"3", &set3}, {"7", &set3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        LocalParam("Quorvane_PushNotification_MessageId", c.id);
        // Which message comes back can differ from call to call, so several draws are checked for
        // membership in the set and no particular one is expected.
        for (int i = 0; i < 6; ++i) {
            std::string text = sdk->GetNotificationString();
            EXPECT_NE(std::find(c.set->begin(), c.set->end(), text), c.set->end()) << text;
        }
    }
    // Set 0 (and a negative id) is the game's own set.
    LocalParam("Quorvane_PushNotification_MessageId", "-1");
    std::string text = sdk->GetNotificationString();
    EXPECT_FALSE(text.empty());
    // A negative id must not end up in the last set, as a too large one does.
    EXPECT_EQ(std::find(set3.begin(), set3.end(), text), set3.end());
}

TEST_F(Facade, ReminderTextsReadInThePlayersLanguage) {
    ThirdPartySDK* sdk = StartedFacade();
    struct Case {
        const char* id;
        int set;
    };
    // Ids below 0 read set 0 and ids above 3 read set 3, the same limits in every language.
    const Case cases[] = {{"-1", 0}, {"0", 0}, {"1", 1}, {"2", 2}, {"9", 3}};
    for (Language language : Localization::All()) {
        Localization::ForceDeviceLanguage(language);
        for (const Case& c : cases) {
            // Names the language and the id, as a failure inside these nested loops could not be
            // placed otherwise.
            SCOPED_TRACE(std::string(Localization::Code(language)) + " id " + c.id);
            LocalParam("Quorvane_PushNotification_MessageId", c.id);
            std::vector<std::string> set, english;
            for (int i = 0; i < 3; ++i) {
                // For example notification.set2.0 for the first text of set 2.
                std::string key = "notification.set" + std::to_string(c.set) + "." + std::to_string(i);
                // Checked before the text is read, so a missing translation fails with its key.
                ASSERT_TRUE(Localization::Has(key, language)) << key;
                set.push_back(Localization::Text(key, language));
                english.push_back(Localization::Text(key, Language::English));
            }
            for (int draw = 0; draw < 6; ++draw) {
                std::string text = sdk->GetNotificationString();
                EXPECT_NE(std::find(set.begin(), set.end(), text), set.end()) << text;
                // Translated, not the English text passed through.
                if (language != Language::English) {
                    // The English texts of the same set are the measure, so a translation left
                    // identical to the English one fails as well.
                    EXPECT_EQ(std::find(english.begin(), english.end(), text), english.end()) << text;
                }
            }
        }
    }
    // SetUp does not clear the forced language, so leaving it on would carry the last one into
    // later tests.
    Localization::ForceDeviceLanguage(std::nullopt);
    // Covers all the draws above: a lookup that found no text would have recorded this event.
    for (const auto& [name, fields] : events) EXPECT_NE(name, "missing_text") << fields.dump();
}

TEST_F(Facade, TemplateKeysTheFetchLeftOutKeepTheirOwnDefaultsInRemoteMode) {
    auto file = std::filesystem::temp_directory_path() / ("qv_facade_template_keys_" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the facade reads it.
    std::ofstream(file) << R"({"ShowAppReviewMission": 5})";
    ServiceSettings::remoteConfigUrl = "file://" + file.string();
    StartedFacade();
    ThirdParty::FirebaseController::Instance()->Initialize();  // the template manager's start
    for (int i = 0; i < 3; ++i) engine::Engine::RunFrame(1.0f / 60.0f);
    // Removed only after the frames above, in which the fetch reads it.
    std::filesystem::remove(file);
    using ThirdParty::Config;
    using ThirdParty::ConfigData;
    // Asserted first, because in local mode the defaults below would be read without proving
    // anything about a fetch that left keys out.
    ASSERT_EQ(ConfigData::Mode(), ConfigData::ConfigMode::Remote);
    EXPECT_EQ(ConfigData::GetValue<int>(Config::ShowAppReviewMission), 5);
    // Not in the answer: their own defaults, not empty (00:00) and not the game's "AdInterval" in milliseconds.
    EXPECT_EQ(ConfigData::GetValue<std::string>(Config::NotificationTime), "19:00");
    EXPECT_EQ(ConfigData::GetValue<int>(Config::AdInterval), 15);
    EXPECT_FALSE(ConfigData::GetValue<bool>(Config::is_gdpr_countries));
}

TEST_F(Facade, TheTemplateSenderWaitsForTheFetchAndCountsPlaysPerLevel) {
    using HyperCasualTemplate::SendEvent;
    StartedFacade();
    SendEvent::SendLevelStart(3);  // no template manager: nothing fetched for it yet
    // Build creates the manager but does not start it; that takes the frames further down.
    engine::GameObject* manager = ThirdPartyManager::Build();
    SendEvent::SendLevelStart(3);  // the manager has not started: its fetch is not handled
    EXPECT_TRUE(Analytics().empty());
    for (int i = 0; i < 3; ++i) engine::Engine::RunFrame(1.0f / 60.0f);
    // The fetch counts as handled although SetUp names no config source, so events are not held up
    // for ever without one.
    ASSERT_TRUE(manager->GetComponent<ThirdPartyManager>()->IsFetchFirebase());

    SendEvent::SendLevelStart(3);
    SendEvent::SendLevelEnd(3, true, "DAB");
    SendEvent::SendLevelEnd(3, false);
    SendEvent::SendLevelStart(3);
    // One parameter of each supported kind. The value 1 << 40 needs more than 32 bits, and 0.5 and
    // 0.25 are exact in binary, so they can be compared for equality.
    SendEvent::Send("kinds", {{"text", std::string("a")}, {"whole", 7}, {"wide", std::int64_t{1} << 40},
                              {"fraction", 0.5f}, {"exact", 0.25}, {"yes", true}, {"no", false}});
    auto sent = Analytics();
    // Five for the five calls since the fetch was handled; the two starts before it are lost.
    ASSERT_EQ(sent.size(), 5u);
    // The sender field marks events that came through the template's path.
    for (const auto& e : sent) EXPECT_EQ(e["sender"], "template");
    // play_count is the number of finished plays so far, so the first start reports 0.
    const nlohmann::json start0 = {{"level_name", "3"}, {"level_number", 3}, {"play_count", 0}};
    EXPECT_EQ(sent[0]["name"], "level_start");
    EXPECT_EQ(sent[0]["params"], start0);  // no table id: no "level_table_id"
    // An end adds its own play before it reports: the first end says 1, the second 2, won or lost.
    // The table id appears because this call passed one.
    const nlohmann::json end1 = {{"level_name", "3"}, {"level_number", 3}, {"play_count", 1}, {"is_clear", 1}, {"level_table_id", "DAB"}};
    EXPECT_EQ(sent[1]["name"], "level_end");
    EXPECT_EQ(sent[1]["params"], end1);
    EXPECT_EQ(sent[2]["params"]["play_count"], 2);
    EXPECT_EQ(sent[2]["params"]["is_clear"], 0);
    EXPECT_EQ(sent[3]["params"]["play_count"], 2);  // a start does not count a play
    const nlohmann::json kinds = {{"text", "a"}, {"whole", 7}, {"wide", 1099511627776}, {"fraction", 0.5},
                                  {"exact", 0.25}, {"yes", 1}, {"no", 0}};
    EXPECT_EQ(sent[4]["params"], kinds);
    // The count is stored, one entry for the level.
    const auto data = HyperCasualTemplate::StaticValues::PlayData();
    ASSERT_EQ(data.details.size(), 1u);
    // The stored count agrees with the last one sent: two ends, and nothing added by the starts.
    EXPECT_EQ(data.details[0].Level, 3);
    EXPECT_EQ(data.details[0].PlayCount, 2);
}

TEST_F(Facade, AttributionSessionExpiryAndCounterLimits) {
    ThirdPartySDK* sdk = StartedFacade();
    // The facade's start read the expiry, which stored now + 1 day.
    const std::string stored = engine::KeyValueStore::GetString("TenjinSessionExpireDatetime", "");
    // Formatted and parsed again so that it loses the same fraction of a second as the stored
    // text.
    const auto expected = DateTimeText::Parse(DateTimeText::Format(engine::DateTime::Now() + std::chrono::hours(24)));
    ASSERT_TRUE(expected);
    ASSERT_FALSE(stored.empty());
    // Two seconds allow for the time between the facade's start and this line.
    EXPECT_LE(std::chrono::abs(*DateTimeText::Parse(stored) - *expected), std::chrono::seconds(2));
    // A repeated read returns the stored moment and does not push the expiry another day ahead.
    EXPECT_EQ(sdk->TenjinSessionExpireDatetime(), *DateTimeText::Parse(stored));  // read again: kept
    EXPECT_EQ(sdk->TenjinSessionCount(), 1);

    // A text that does not parse: the facade reads the minimum date, the template's read fails.
    engine::KeyValueStore::SetString("TenjinSessionExpireDatetime", "soon");
    EXPECT_EQ(sdk->TenjinSessionExpireDatetime(), std::chrono::system_clock::time_point::min());
    EXPECT_FALSE(ThirdParty::TenjinController().TenjinSessionExpireDatetime());
    // Neither read replaces the bad text with a fresh expiry.
    EXPECT_EQ(engine::KeyValueStore::GetString("TenjinSessionExpireDatetime", ""), "soon");

    // The counter is stored only below the limit: 63 for the facade, 64 for the template controller.
    struct Case { bool facade; int value; int reads; };
    // The cases share one stored counter, so their order matters: 62 is stored, 63 from the facade
    // is refused and leaves 62, 5 is stored, 63 from the template controller is stored, and 64 and
    // 70 leave that 63 in place.
    const Case cases[] = {{true, 62, 62}, {true, 63, 62}, {true, 5, 5}, {false, 63, 63}, {false, 64, 63}, {false, 70, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.facade) + " " + std::to_string(c.value));
        ThirdParty::TenjinController tenjin;
        if (c.facade) sdk->TenjinSessionCount(c.value);
        else tenjin.TenjinSessionCount(c.value);
        // Both classes read the same stored entry, so a value written by one is seen by the other.
        EXPECT_EQ(sdk->TenjinSessionCount(), c.reads);
        EXPECT_EQ(tenjin.TenjinSessionCount(), c.reads);
    }
}

TEST_F(Facade, TheSocialSdkStartsOnceReportsActivationAndItsFailureIsLoggedNotFatal) {
    auto social = [this] {
        std::vector<nlohmann::json> out;
        for (const auto& [name, fields] : events)
            if (name == "social" || (name == "error" && fields.dump().find("Facebook") != std::string::npos)) out.push_back(fields);
        return out;
    };
    ThirdPartySDK* sdk = StartedFacade();
    // One start gives two events, in this order: initialised, then activated.
    ASSERT_EQ(social().size(), 2u);
    EXPECT_EQ(social()[0]["initialized"], true);
    EXPECT_EQ(social()[1]["activated"], true);
    // Already initialised: activation only.
    sdk->facebookController.Initialize();
    ASSERT_EQ(social().size(), 3u);
    EXPECT_EQ(social()[2]["activated"], true);
    // While the SDK covers the game, time stands still.
    engine::Social::SimulateHide(false);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    engine::Social::SimulateHide(true);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    // A failed start: one error line, no activation, the facade carries on.
    engine::Social::Reset();
    engine::Social::SetInitFails(true);
    events.clear();
    sdk->facebookController.Initialize();
    auto failed = social();
    // The first is the social event with initialized false, the second the error line.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0]["initialized"], false);
    EXPECT_FALSE(failed[1].contains("activated"));
    // Asking after a failed start has to give a plain false.
    EXPECT_FALSE(sdk->facebookController.IsAdvertiserTrackingEnabled());
}

TEST_F(Facade, TheTemplateControllerReportsTheLaunchsOneFetchAndHandsOverItsValues) {
    using ThirdParty::Config;
    using ThirdParty::ConfigData;
    using Status = engine::RemoteConfig::LastFetchStatus;
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;
        bool earlierValues;  // an earlier launch activated values: a failure keeps them, no shipped stand-in
        Status status;
        const char* fetch;   // the facade's outcome, as its "fetch" event says
        // The success answer has three keys but counts 2, because Quorvane_FOV is not one of the
        // template's.
        int copied;          // template keys the answer carried
        int reviewLevel;     // "ShowAppReviewMission" after the controller is done
        bool remoteMode;
    };
    const Case cases[] = {
        {"success", {200, R"({"ShowAppReviewMission": 4, "NotificationTime": "08:30", "Quorvane_FOV": 55})"}, false,
         Status::Success, "success", 2, 4, true},
        {"failure", {500, "down"}, true, Status::Failure, "failure", 0, 3, false},
        {"throttled", {429, "", {"Retry-After: 600"}}, true, Status::Failure, "throttled", 0, 3, false},
        // A first launch whose server fails: the shipped deployment values are fetched instead and do reach ConfigData.
        {"failure, shipped stand-in", {500, "down"}, false, Status::Success, "failure", 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest runs SetUp and TearDown once per test, but each case stands for a launch of its
        // own, so the loop calls them itself.
        SetUp();
        // Must follow SetUp, which opens a fresh store, and come before the facade is created,
        // which would otherwise find no earlier values.
        if (c.earlierValues) EarlierLaunchActivated({{"Quorvane_FOV", std::int64_t(60)}});
        LocalHttpServer server([&](const LocalHttpServer::Request&) { return c.reply; });
        // SetUp has put the address back to "none", so it is set again for each case.
        ServiceSettings::remoteConfigUrl = server.Url("/config.json");
        ThirdPartySDK::Create();
        auto* manager = ThirdPartyManager::Build()->GetComponent<ThirdPartyManager>();
        ThirdParty::FirebaseController* controller = ThirdParty::FirebaseController::Instance();
        ASSERT_NE(controller, nullptr);
        // Before the fetch: the template's own defaults, nothing handled yet.
        EXPECT_EQ(ConfigData::GetValue<std::string>(Config::NotificationTime), "19:00");
        EXPECT_EQ(controller->model.lastFetchStatus(), Status::Pending);
        EXPECT_FALSE(manager->IsFetchFirebase());

        std::vector<Status> heard;
        // Added before a frame has run, so the change from Pending to the final status cannot be
        // missed.
        controller->model.OnLastFetchStatus.Add([&](Status s) { heard.push_back(s); });
        RunUntil([&] { return manager->IsFetchFirebase(); });
        ASSERT_TRUE(manager->IsFetchFirebase());
        // Extra frames after the fetch is handled, so that a second request, status or report
        // would have time to show up in the counts below.
        for (int i = 0; i < 5; ++i) engine::Engine::RunFrame(1.0f / 60.0f);

        EXPECT_EQ(server.Requests().size(), 1u) << "the launch fetches once, for the game and the template alike";
        // Exactly one notification, already with the final status and none in between.
        EXPECT_EQ(heard, std::vector<Status>{c.status});
        EXPECT_TRUE(controller->model.IsInitialized);
        auto reports = Named("template_fetch");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0]["status"], ThirdParty::NameOf(c.status));
        EXPECT_EQ(reports[0]["fetch"], c.fetch);
        EXPECT_EQ(reports[0]["copied"], c.copied);
        // Made a std::string because comparing two const char pointers would compare addresses.
        if (std::string(c.fetch) == "throttled") {
            EXPECT_FALSE(reports[0].value("throttledUntil", "").empty());
        }
        // A failure that copies nothing leaves the template keys in local mode.
        EXPECT_EQ(ConfigData::Mode() == ConfigData::ConfigMode::Remote, c.remoteMode);
        EXPECT_EQ(ConfigData::GetValue<int>(Config::ShowAppReviewMission), c.reviewLevel);
        // Two copied keys occur only in the success case, whose answer carries 08:30; the other
        // cases keep the default.
        EXPECT_EQ(ConfigData::GetValue<std::string>(Config::NotificationTime), c.copied == 2 ? "08:30" : "19:00");
        TearDown();
        // TearDown does not empty the vector, and the next case expects exactly one report.
        events.clear();
    }
}

TEST_F(Facade, TheTemplateControllerJoinsAFetchAlreadyHandledAndHearsTheNextOneAsked) {
    using ThirdParty::Config;
    using ThirdParty::ConfigData;
    std::string answer = R"({"ShowAppReviewMission": 4})";
    // The handler captures the answer by reference, so assigning the string later changes what the
    // next request gets.
    LocalHttpServer server([&](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, answer}; });
    ServiceSettings::remoteConfigUrl = server.Url("/config.json");
    ThirdPartySDK* sdk = ThirdPartySDK::Create();
    // Both parts are needed: a fetch can be counted as handled while the activation of its values
    // is still pending.
    RunUntil([&] { return sdk->fetchesHandled > 0 && !sdk->lastFetch.activationPending; });
    ASSERT_EQ(Named("fetch_activated").size(), 1u);
    // Nobody copied yet: the template keys still read their local values.
    EXPECT_EQ(ConfigData::Mode(), ConfigData::ConfigMode::Local);

    // The template kit starts late (its manager after the launch's fetch): it takes that fetch's outcome.
    auto* manager = ThirdPartyManager::Build()->GetComponent<ThirdPartyManager>();
    RunUntil([&] { return manager->IsFetchFirebase(); });
    ASSERT_TRUE(manager->IsFetchFirebase());
    // Still one: the late manager takes over the finished fetch and does not ask again.
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(ConfigData::GetValue<int>(Config::ShowAppReviewMission), 4);

    // A fetch asked for later (the debug panel's) is a request of its own; its success, the same status as
    // before, still hands over the new values.
    answer = R"({"ShowAppReviewMission": 7})";
    manager->FetchRemoteConfig();
    // Waits for the second report and not for a status change, as the status stays at success.
    RunUntil([&] { return Named("template_fetch").size() == 2; });
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(ConfigData::GetValue<int>(Config::ShowAppReviewMission), 7);
    EXPECT_EQ(Named("template_fetch").back()["status"], "success");
}

TEST_F(Facade, WithoutTheTemplateControllerSwitchedOnNothingIsCopiedAndScreensGoOn) {
    using ThirdParty::ConfigData;
    LocalHttpServer server([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{200, R"({"ShowAppReviewMission": 4})"}; });
    ServiceSettings::remoteConfigUrl = server.Url("/config.json");
    ThirdPartySDK* sdk = ThirdPartySDK::Create();
    // Put together by hand and not with Build, so that both switches are off before the first
    // frame starts the manager.
    engine::GameObject* go = engine::GameObject::Create("ThirdPartyManager");
    auto* manager = go->AddComponent<ThirdPartyManager>();
    manager->isFirebase = false;
    manager->isAppLovin = false;
    RunUntil([&] { return sdk->fetchesHandled > 0 && !sdk->lastFetch.activationPending; });
    // Reads as handled although the controller is off; otherwise a screen that waits for it would
    // never go on.
    EXPECT_TRUE(manager->IsFetchFirebase());
    EXPECT_TRUE(ThirdParty::FirebaseController::Instance()->IsFetchFirebase());
    // The fetch itself succeeded, yet without the controller nothing moves its values into the
    // template keys.
    EXPECT_EQ(ConfigData::Mode(), ConfigData::ConfigMode::Local);
    EXPECT_TRUE(Named("template_fetch").empty());
    // The one request is the facade's own; the switched-off template adds none.
    EXPECT_EQ(server.Requests().size(), 1u);
}
