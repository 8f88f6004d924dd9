// The platform-services facade object and its single-instance rule.
#include "services/ThirdPartySDK.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/core/Random.h"
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "platform/services/Device.h"
#include "platform/services/Notifications.h"
#include "platform/services/Attribution.h"
#include "platform/services/Http.h"
#include "platform/store/KeyValueStore.h"
#include "services/AttributionSession.h"
#include "services/Consent.h"
#include "services/FirebaseController.h"
#include "platform/services/RemoteConfig.h"
#include "state/DataConfig.h"
#include "state/DateTimeText.h"
#include "state/JsonFields.h"
#include "services/ServiceSettings.h"
#include "state/ThirdPartyConfig.h"
#include <algorithm>
#include <cmath>

// Holds the one facade that the game's outside services hang from, and runs its analytics and
// adverts. Awake claims the static instance and installs the platform services; Start then begins
// the configuration check, the attribution session and, consent permitting, the adverts. Analytics
// events are built as ordered parameter lists and handed to Send, which drops them before the
// set-up or without consent. Adverts run as loops: the events wired in SetupAds record the state,
// answer waiting callbacks and ask for the next load. OnDestroy clears instance, which late
// answers from the fetch and the advert start-up check before acting.
ThirdPartySDK* ThirdPartySDK::Create() {
    if (instance) return instance;
    engine::GameObject* go = engine::GameObject::Create("ThirdPartySDK");
    engine::GameObject::DontDestroyOnLoad(go);
    return go->AddComponent<ThirdPartySDK>();
}

// A duplicate leaves instance on the first facade, and its own Start and OnDestroy test instance,
// so it neither starts services nor unbinds those of the first.
void ThirdPartySDK::Awake() {
    if (instance && instance != this) {
        // A second facade would double every outside-service callback; keep the first.
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
    engine::Services::Bind(this, engine::Services::Scope::App);
    engine::Services::Bind<RewardedVideo>(this, engine::Services::Scope::App);
    // The template's keys get their component, so a fetch can hand them their remote values.
    if (!ThirdParty::ConfigData::Instance) gameObject().AddComponent<ThirdParty::ConfigData>();
    // Its remote-configuration controller sits beside it and copies those values in after an activation.
    if (!ThirdParty::FirebaseController::Instance()) gameObject().AddComponent<ThirdParty::FirebaseController>();
    // Every parameter read before the first fetch must see the built-in remote defaults, or the values
    // an earlier launch activated (an offline start plays with those).
    // Both tables name "AdInterval": the template's in seconds (15), the game's in milliseconds (15000).
    // The game's table goes last so the facade's pacing reads milliseconds.
    engine::RemoteConfig::SetDefaults(ThirdParty::ConfigData::GetDefaults());
    engine::RemoteConfig::SetDefaults(Quorvane::DataConfig::RemoteDefaults());
    engine::RemoteConfig::RestoreActive();
    engine::RemoteConfig::SetTimeoutMs(ServiceSettings::fetchTimeoutMs);
    engine::Http::Install();
    engine::Http::SetOffline(ServiceSettings::offline);
    engine::Analytics::Install();
    engine::Analytics::Config ac;
    ac.folder = ServiceSettings::dataDir;
    ac.endpoint = ServiceSettings::analyticsEndpoint;
    engine::Analytics::Start(ac);
    engine::Notifications::Install();
    engine::Notifications::SetFolder(ServiceSettings::dataDir);
    engine::Log("------------------------------- ThirdPartySDK ready");
    facebookController.Initialize();
}

void ThirdPartySDK::OnDestroy() {
    if (instance != this) return;
    // Cleared before the rest is taken down, so an answer that arrives later from the fetch or the
    // advert start-up stops at its own check.
    instance = nullptr;
    if (consentListener_) Consent::Changed().Remove(consentListener_);
    if (notificationListener_) Quorvane::DataConfig::OnNotificationSetting.Remove(notificationListener_);
    if (focusListener_) engine::Device::FocusChanged().Remove(focusListener_);
    engine::Analytics::Stop();
    engine::Services::Unbind(this);
    engine::Services::Unbind<RewardedVideo>(this);
    // The SDK's events outlive us; nothing may call back into a destroyed facade.
    auto& ie = engine::Ads::Events(interstitialUnit);
    auto& re = engine::Ads::Events(rewardedUnit);
    // SetupAds keeps no ids for the handlers it adds, so each event it filled is cleared as a
    // whole. An event newly used there needs its line here.
    ie.loaded.Clear(); ie.loadFailed.Clear(); ie.displayFailed.Clear(); ie.hidden.Clear();
    re.loaded.Clear(); re.loadFailed.Clear(); re.displayFailed.Clear(); re.displayed.Clear();
    re.clicked.Clear(); re.hidden.Clear(); re.receivedReward.Clear();
}

namespace {
const std::string kPrefix(31, '-');
std::string Text(const nlohmann::ordered_json& v) { return v.is_string() ? v.get<std::string>() : JsonText::Dump(v); }
}  // namespace

// Parameters keep the order in which they were added: level_number 307 and league 3 for
// level_start give "Logging event - level_start: level_number = 307, league = 3" after the prefix.
std::string ThirdPartySDK::EventLine(const std::string& eventName, const nlohmann::ordered_json& parameters) {
    std::string line = kPrefix + " Logging event - " + eventName + ": ";
    bool first = true;
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        line += (first ? "" : ", ") + it.key() + " = " + Text(it.value());
        first = false;
    }
    return line;
}

void ThirdPartySDK::Send(const std::string& eventName, const nlohmann::ordered_json& parameters, const char* sender) {
    // Before the set-up, or without the player's consent where it is needed, the event never existed.
    if (!isFirebaseInitialized || !Consent::AllowsAnalytics()) return;
    engine::Log(EventLine(eventName, parameters));
    // A brush or skin name from the save may hold bytes that are not UTF-8; the event goes out all the same.
    nlohmann::json fields = {{"name", eventName}, {"params", nlohmann::json::parse(JsonText::Dump(parameters))}};
    if (sender) fields["sender"] = sender;
    engine::EventLog::Emit("analytics", fields);
    // The service gets the parameters in their original order, while the copy in the event log has
    // its keys sorted, as nlohmann::json does.
    engine::Analytics::LogEvent(eventName, parameters);
}

void ThirdPartySDK::AnalyticsEnableCollection(int sessionTimeoutMinutes) {
    engine::Analytics::SetCollectionEnabled(Consent::AllowsAnalytics());
    engine::Analytics::SetSessionTimeout(sessionTimeoutMinutes);
}

// A stored seed of 1 or more marks a player already assigned, who keeps that number on later
// launches; 0 is the default for a missing key. A new player draws from 1 to 12, the upper bound
// being exclusive.
void ThirdPartySDK::AssignCohortNumber() {
    if (engine::KeyValueStore::GetInt("user_property_seed", 0) >= 1) {
        engine::Analytics::SetUserProperty("seed", std::to_string(engine::KeyValueStore::GetInt("user_property_seed", 0)));
        return;
    }
    AnalyticsSetUserSeed(ServiceDraw(1, 13));
}

// Draws from a generator of its own, reseeded whenever the engine's seed differs from the one last
// used, so the same seed and the same order of calls give the same numbers. The reminder text and
// the cohort share this sequence: an extra draw shifts the later ones.
int ThirdPartySDK::ServiceDraw(int minInclusive, int maxExclusive) {
    static std::uint64_t seededWith = ~0ull;
    static std::mt19937_64 rng;
    if (seededWith != engine::Random::Seed()) {
        seededWith = engine::Random::Seed();
        rng.seed(seededWith ^ 0x5EEDC0DEull);
    }
    // uniform_int_distribution needs its lower bound not above its upper one, so an empty range
    // such as (5, 5) returns 5 without drawing. For (0, 3) the results are 0, 1 and 2.
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(rng);
}

void ThirdPartySDK::AnalyticsSetUserSeed(int seed) {
    // Zero and below are refused because AssignCohortNumber reads them as not yet assigned.
    if (!isFirebaseInitialized || seed <= 0) return;
    engine::Log(kPrefix + " SetUserSeed: " + std::to_string(seed));
    engine::Analytics::SetUserProperty("seed", std::to_string(seed));
    engine::KeyValueStore::SetInt("user_property_seed", seed);
    engine::EventLog::Emit("analytics_user_property", {{"name", "seed"}, {"value", std::to_string(seed)}});
}

void ThirdPartySDK::ConnectAttribution() {
    engine::Attribution::Connect(ServiceSettings::attributionApiKey);
    engine::Log(kPrefix + " attribution session " + std::to_string(TenjinSessionCount()) + ", expires " +
                DateTimeText::Format(TenjinSessionExpireDatetime()));
}

std::chrono::system_clock::time_point ThirdPartySDK::TenjinSessionExpireDatetime() const {
    // Without an expiry the earliest possible time is returned, so a comparison with the current
    // time finds it already past.
    return AttributionSession::Expiry().value_or(std::chrono::system_clock::time_point::min());
}

int ThirdPartySDK::TenjinSessionCount() const { return AttributionSession::Count(); }

void ThirdPartySDK::TenjinSessionCount(int value) { AttributionSession::SetCount(value, 63); }

void ThirdPartySDK::AnalyticsLevelStart(int level, int subLevel, int playCount, const std::string& brush,
                                        const std::string& top_name) {
    std::string table = Quorvane::DataConfig::Get_LevelTableId();
    nlohmann::ordered_json p;
    p["level_name"] = std::to_string(level) + "-" + std::to_string(subLevel) + "_" + table;
    // Level 3, battle 7 gives 307, and the name begins 3-7_. Numbers stay distinct while subLevel
    // is from 0 to 99: 3 and 107 would give the same 407 as 4 and 7.
    p["level_number"] = subLevel + level * 100;
    p["league"] = level;
    p["battle"] = subLevel;
    p["play_count"] = playCount;
    p["level_table_id"] = table;
    p["brush"] = brush;
    p["top_name"] = top_name;
    p["return_1st_battle"] = Quorvane::DataConfig::Get_Quorvane_Enable_ReturnTo1stBattle() ? 1 : 0;
    Send("level_start", p);
}

void ThirdPartySDK::AnalyticsLevelEnd(int level, int subLevel, bool success, int score, bool revengeMatch, int playCount,
                                      float playTime) {
    std::string table = Quorvane::DataConfig::Get_LevelTableId();
    nlohmann::ordered_json p;
    p["level_name"] = std::string(revengeMatch ? "r_" : "") + std::to_string(level) + "-" + std::to_string(subLevel) + "_" +
                      (success ? "win" : "lose") + "_" + table;
    p["level_number"] = subLevel + level * 100;
    // Sent as the text 1 or 0, while challenge_end and endless_end send a number under the same
    // key.
    p["success"] = std::to_string(success ? 1 : 0);
    p["score"] = score;
    p["league"] = level;
    p["battle"] = subLevel;
    p["play_count"] = playCount;
    p["level_table_id"] = table;
    p["return_1st_battle"] = Quorvane::DataConfig::Get_Quorvane_Enable_ReturnTo1stBattle() ? 1 : 0;
    p["play_time"] = static_cast<double>(playTime);
    Send("level_end", p);
}

void ThirdPartySDK::AnalyticsChallengeStart(int level, int playCount) {
    std::string table = Quorvane::DataConfig::Get_ChallengeStageLevelTableId();
    nlohmann::ordered_json p;
    p["level_name"] = std::string(playCount > 0 ? "r_" : "") + std::to_string(level) + "_" + table;
    p["level_number"] = level;
    p["retry"] = playCount > 0 ? 1 : 0;
    p["play_count"] = playCount;
    p["level_table_id"] = table;
    p["release_table_id"] = Quorvane::DataConfig::Get_ChallengeStageReleaseTableId();
    Send("challenge_start", p);
}

void ThirdPartySDK::AnalyticsChallengeEnd(int level, int playCount, bool success) {
    std::string table = Quorvane::DataConfig::Get_ChallengeStageLevelTableId();
    nlohmann::ordered_json p;
    // The retry mark starts at a playCount of 2 here and at 1 in AnalyticsChallengeStart, so a
    // count of 1 gives r_ at the start and no prefix at the end.
    p["level_name"] = std::string(playCount > 1 ? "r_" : "") + std::to_string(level) + "_" + (success ? "win" : "lose") + "_" + table;
    p["level_number"] = level;
    p["retry"] = playCount > 1 ? 1 : 0;
    p["success"] = success ? 1 : 0;
    p["play_count"] = playCount;
    p["level_table_id"] = table;
    p["release_table_id"] = Quorvane::DataConfig::Get_ChallengeStageReleaseTableId();
    Send("challenge_end", p);
}

void ThirdPartySDK::AnalyticsEndlessModeStart(int level) {
    nlohmann::ordered_json p;
    p["level_number"] = level;
    Send("endless_start", p);
}

void ThirdPartySDK::AnalyticsEndlessModeEnd(int level, bool success) {
    nlohmann::ordered_json p;
    p["level_number"] = level;
    p["success"] = success ? 1 : 0;
    Send("endless_end", p);
}

void ThirdPartySDK::AnalyticsEarnVirtualCurrency(const std::string& earn_type, int value) {
    nlohmann::ordered_json p;
    p["virtual_currency_name"] = "coin";
    p["value"] = static_cast<double>(value);
    p["earn_type"] = earn_type;
    Send("earn_virtual_currency", p);
}

void ThirdPartySDK::AnalyticsSpendVirtualCurrency(const std::string& item_name, const std::string& item_category, int value) {
    nlohmann::ordered_json p;
    p["virtual_currency_name"] = "coin";
    p["value"] = static_cast<double>(value);
    p["item_name"] = item_name;
    p["item_category"] = item_category;
    Send("spend_virtual_currency", p);
}

void ThirdPartySDK::AnalyticsLogEventDadPlayReward(const std::string& ad_type) {
    nlohmann::ordered_json p;
    p["ad_type"] = ad_type;
    Send("dad_play_reward", p);
}

void ThirdPartySDK::AnalyticsSpecialBladeEvent(const std::string& level_name, const SpecialBladeEvent& e) {
    nlohmann::ordered_json p;
    p["level_name"] = level_name;
    p["total_count"] = e.TotalCount;
    p["free_count"] = e.FreeCount;
    p["reward_count"] = e.RewardCount;
    Send("special_blade", p);
}

void ThirdPartySDK::AnalyticsDailyMissionEvent(const std::string& missionType) {
    nlohmann::ordered_json p;
    p["mission_type"] = missionType;
    Send("daily_mission", p);
}

void ThirdPartySDK::AnalyticsLogEventWithoutParameter(const std::string& event_name) {
    Send(event_name, nlohmann::ordered_json::object());
}

// --- Adverts ---

namespace {
void AdLog(const std::string& line) { engine::Log(kPrefix + " " + line); }
void AdEvent(const char* kind, const std::string& unit, const char* result) {
    engine::EventLog::Emit("ad", {{"kind", kind}, {"unit", unit}, {"result", result}});
}
// 2, 4, 8 ... seconds; the exponent is capped only so the float cannot overflow.
float RetryDelay(int attempt) { return std::pow(2.0f, static_cast<float>(std::min(attempt, 30))); }
}  // namespace

void ThirdPartySDK::Start() {
    if (instance != this) return;
    CheckDependencies();
    ConnectAttribution();
    // In a consent region the advert SDK starts only once the player has answered.
    if (Consent::AllowsAdverts()) StartAds();
    consentListener_ = Consent::Changed().Add([this] {
        engine::Ads::SetHasUserConsent(Consent::AllowsPersonalisedAdverts());
        // StartAds must run once: a second run would lead to SetupAds adding each handler again.
        // MAX_Initialized guards that however often the consent changes.
        if (!MAX_Initialized && Consent::AllowsAdverts()) StartAds();
        // Consent given before the set-up does not switch collection on yet; SetupRemoteConfig
        // does that through AnalyticsEnableCollection.
        engine::Analytics::SetCollectionEnabled(isFirebaseInitialized && Consent::AllowsAnalytics());
    });
    notificationListener_ = Quorvane::DataConfig::OnNotificationSetting.Add([this] { AddNotificationCalendar(); });
    focusListener_ = engine::Device::FocusChanged().Add([this](bool focused) { OnFocusChanged(focused); });
}

void ThirdPartySDK::StartAds() {
    engine::Ads::Install();
    // Means that start-up was begun, not that the SDK has answered, so ShowRewardedAd and
    // ShowInterstitialDelay also ask Ads::IsInitialized.
    MAX_Initialized = true;
    engine::Ads::SetHasUserConsent(Consent::AllowsPersonalisedAdverts());
    engine::Ads::SetSdkKey(ServiceSettings::adSdkKey);
    engine::Ads::Initialize([this] {
        if (instance != this) return;
        AdLog("AppLovin SDK is initialized.");
        SetupAds();
    });
}

// Each full-screen format is wired before its first load, so no early answer is missed. From then
// on a successful load resets the retry count, a failed one waits and loads again, and the end of
// a showing loads the next advert.
void ThirdPartySDK::SetupAds() {
    using engine::Ads;
    auto& ie = Ads::Events(interstitialUnit);
    ie.loaded.Add([this] {
        AdLog("MAX Interstitial Ad loaded");
        interstitialRetryAttempt = 0;
        MAX_InterstitialState = Loaded;
        CallInterstitialListener(Loaded);
    });
    ie.loadFailed.Add([this](int code) {
        AdLog("MAX Interstitial failed to load with error code: " + std::to_string(code));
        MAX_InterstitialState = LoadFailed;
        CallInterstitialListener(LoadFailed);
        interstitialRetryAttempt += 1;
        // The count is raised first, so the first failure in a row waits 2 s, the second 4 s and
        // the third 8 s; a successful load starts over at 2 s.
        Delay(RetryDelay(interstitialRetryAttempt), [this] { LoadInterstitial(); });
    });
    ie.displayFailed.Add([this](int code) {
        AdLog("MAX Interstitial failed to display with error code: " + std::to_string(code));
        // ShowInterstitialDelay set the time scale to 0 before showing. Without this line the game
        // would stand still after an advert that never appeared.
        engine::Time::timeScale = 1.0f;
        AdEvent("interstitial", interstitialUnit, "failed");
        MAX_InterstitialState = FailedToDisplay;
        CallInterstitialListener(FailedToDisplay);
        LoadInterstitial();
    });
    ie.hidden.Add([this] {
        AdLog("MAX Interstitial dismissed");
        AdEvent("interstitial", interstitialUnit, "closed");
        MAX_InterstitialState = Hidden;
        // The pacing counts from the closing of an advert, not its opening, and is updated before
        // the listener runs, so a listener that asks for another advert is measured from now.
        LastTimeShowAds = static_cast<float>(engine::Time::time);
        engine::Time::timeScale = 1.0f;
        CallInterstitialListener(Hidden);
        LoadInterstitial();
    });
    LoadInterstitial();

    auto& re = Ads::Events(rewardedUnit);
    re.loaded.Add([this] {
        AdLog("MAX Rewarded Ad loaded");
        rewardedRetryAttempt = 0;
    });
    re.loadFailed.Add([this](int code) {
        AdLog("MAX Rewarded Ad failed to load with error code: " + std::to_string(code));
        rewardedRetryAttempt += 1;
        Delay(RetryDelay(rewardedRetryAttempt), [this] { LoadRewardedAd(); });
    });
    re.displayFailed.Add([this](int code) {
        AdLog("MAX Rewarded Ad failed to display with error code: " + std::to_string(code));
        engine::Time::timeScale = 1.0f;
        LoadRewardedAd();
        FinishRewarded(false, "failed");
    });
    re.displayed.Add([] { AdLog("MAX Rewarded Ad displayed"); });
    re.clicked.Add([] { AdLog("MAX Rewarded Ad clicked"); });
    re.receivedReward.Add([this](std::string, int) {
        AdLog("MAX Rewarded Ad received reward");
        FinishRewarded(true, "rewarded");
    });
    re.hidden.Add([this] {
        AdLog("MAX Rewarded Ad dismissed");
        engine::Time::timeScale = 1.0f;
        // A reward already given empties RewardedAdCallback through FinishRewarded, so a callback
        // still present means the video closed without one. The test keeps a rewarded video from
        // being logged a second time as closed.
        if (RewardedAdCallback) FinishRewarded(false, "closed");
        LoadRewardedAd();
    });
    LoadRewardedAd();

    Ads::CreateBanner(bannerUnit);
    AdLog("MAX Initialized banner ad.");
    Ads::ShowBanner(bannerUnit);
    AdLog("MAX Showing banner ad.");
    MAX_isBannerShowing = true;
}

void ThirdPartySDK::LoadInterstitial() {
    AdLog("MAX Interstitial Ad Loading...");
    engine::Ads::Load(interstitialUnit, engine::AdFormat::Interstitial);
}

void ThirdPartySDK::LoadRewardedAd() {
    AdLog("MAX Rewarded Ad Loading...");
    engine::Ads::Load(rewardedUnit, engine::AdFormat::Rewarded);
}

void ThirdPartySDK::CallInterstitialListener(int state) {
    // Copied: the listener commonly clears or replaces itself.
    if (auto cb = InterstitialAdListenCallback) cb(state);
}

void ThirdPartySDK::FinishRewarded(bool rewarded, const char* result) {
    AdEvent("rewarded", rewardedUnit, result);
    // Taken before the call, so a callback that asks for another video keeps its new request.
    auto cb = std::move(RewardedAdCallback);
    // A moved-from std::function has no guaranteed content, and the hidden handler tests this
    // member, so it is emptied by hand.
    RewardedAdCallback = nullptr;
    if (cb) cb(rewarded);
}

// The callback hears true from the received reward, and false when the video closes without one,
// fails to display or is not ready; in the last case the answer comes inside this call.
void ThirdPartySDK::ShowRewardedAd(std::function<void(bool)> callback) {
    AdLog("ShowRewardedAd");
    RewardedAdCallback = std::move(callback);
    if (!MAX_Initialized) return;
    if (engine::Ads::IsInitialized() && engine::Ads::IsReady(rewardedUnit)) {
        engine::Time::timeScale = 0.0f;
        AdLog("MAX Rewarded Ad Showing");
        engine::Ads::Show(rewardedUnit);
        return;
    }
    AdLog("MAX Rewarded Ad not ready");
    if (engine::Ads::IsInitialized()) LoadRewardedAd();
    FinishRewarded(false, "not_ready");
}

void ThirdPartySDK::ShowInterstitialDelay(float seconds) {
    if (!MAX_Initialized) return;
    int interval = Quorvane::DataConfig::Get_AdInterval();
    // Measures up to the moment the advert would appear, not the moment of the call. With an
    // interval of 15000 ms and the last advert closed at 100 s, a call at 113 s with a delay of
    // 1.5 s gives 14500 and is skipped; a delay of 2 s gives 15000 and goes on.
    double elapsedS = engine::Time::time + seconds - LastTimeShowAds;
    long long elapsed = static_cast<long long>(elapsedS * 1000.0);
    if (elapsed < interval) {
        AdEvent("interstitial", interstitialUnit, "skipped");
        // The listener hears NotReady, but MAX_InterstitialState is left alone: a loaded advert
        // held back by the pacing is still loaded.
        CallInterstitialListener(NotReady);
        AdLog("ShowInterstitialDelay - LastTimeShowAds: " + std::to_string(elapsed) + " < AdInterval: " + std::to_string(interval));
        return;
    }
    AdLog("ShowInterstitialDelay - delay: " + std::to_string(seconds));
    // The pacing is settled before the wait and not checked again; elapsed and interval are
    // carried along for the log line. Readiness is tested after the wait, as an advert may load in
    // the meantime.
    Delay(seconds, [this, elapsed, interval] {
        AdLog("LastTimeShowAds: " + std::to_string(elapsed) + " >= AdInterval: " + std::to_string(interval));
        if (engine::Ads::IsInitialized() && engine::Ads::IsReady(interstitialUnit)) {
            engine::Time::timeScale = 0.0f;
            AdLog("MAX Interstitial Ad Showing");
            engine::Ads::Show(interstitialUnit);
            AnalyticsLogEventWithoutParameter("dad_play_interstitial");
            return;
        }
        AdLog("MAX Interstitial Ad not ready");
        AdEvent("interstitial", interstitialUnit, "not_ready");
        MAX_InterstitialState = NotReady;
        CallInterstitialListener(NotReady);
        if (engine::Ads::IsInitialized()) LoadInterstitial();
    });
}

// Returns the state last recorded. A load asked for here reports through the handlers of SetupAds,
// so a caller that wants its result should listen or ask again.
int ThirdPartySDK::GetInterstitialState(bool load) {
    if (MAX_Initialized && engine::Ads::IsInitialized() && load && !engine::Ads::IsReady(interstitialUnit)) LoadInterstitial();
    return MAX_InterstitialState;
}

// With first set, the listener hears the present state at once, so one added after the advert has
// loaded need not wait for another event. An empty callback removes the listener.
void ThirdPartySDK::InterstitialAdListen(std::function<void(int)> callback, bool first) {
    InterstitialAdListenCallback = std::move(callback);
    if (first && InterstitialAdListenCallback) CallInterstitialListener(MAX_InterstitialState);
}

void ThirdPartySDK::ShowBannerDelay(float seconds) {
    if (!MAX_Initialized) return;
    // The banner counts as showing once the wait has ended, so ToggleBannerVisibility goes by that
    // moment and not by the call.
    Delay(seconds, [this] {
        engine::Ads::ShowBanner(bannerUnit);
        AdLog("MAX Showing banner ad.");
        MAX_isBannerShowing = true;
    });
}

void ThirdPartySDK::ToggleBannerVisibility() {
    if (!MAX_Initialized) return;
    AdLog("ToggleBannerVisibility");
    if (MAX_isBannerShowing) HideBanner();
    else ShowBannerDelay(0.0f);
}

void ThirdPartySDK::HideBanner() {
    if (!MAX_Initialized) return;
    engine::Ads::HideBanner(bannerUnit);
    MAX_isBannerShowing = false;
}

// Usable without a facade: the callback then runs inside the call and the wait is skipped.
// Otherwise the routine runs on the registered instance, whichever object made the call.
void ThirdPartySDK::Delay(float seconds, std::function<void()> Callback) {
    if (!instance) {
        if (Callback) Callback();
        return;
    }
    instance->StartRoutine(instance->DelayRoutine(seconds, std::move(Callback)));
}

// fn is taken by value so that the coroutine's frame owns it; a reference could outlive its target
// across the wait.
engine::Routine ThirdPartySDK::DelayRoutine(float seconds, std::function<void()> fn) {
    co_await engine::Wait(seconds);
    if (fn) fn();
}
