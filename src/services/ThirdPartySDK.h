// The platform-services facade: created by the loading scene, it survives every scene load.
#pragma once
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/services/RemoteConfig.h"
#include "services/FacebookController.h"
#include "services/RewardedVideo.h"
#include "state/Records.h"
#include "services/ServiceSettings.h"
#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class ThirdPartySDK : public engine::Component, public RewardedVideo {
public:
    // Creates the surviving facade object once; later calls return the existing one. Other folders reach
    // it as an app service: engine::Services::Find<ThirdPartySDK>().
    static ThirdPartySDK* Create();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- Adverts ---
    // Interstitial state codes, as the listener receives them.
    enum InterstitialState { NotReady = 0, Loaded = 1, LoadFailed = 2, FailedToDisplay = 3, Hidden = 4 };

    bool MAX_Initialized = false;
    bool MAX_isBannerShowing = false;
    float LastTimeShowAds = 0.0f;  // game time the last interstitial closed
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int MAX_InterstitialState = NotReady;
    std::function<void(bool)> RewardedAdCallback;
    std::function<void(int)> InterstitialAdListenCallback;

    // Calls back with true only when the video was watched to the end; false when none was ready,
    // it failed to display or it was closed early. Time stands still while it is up.
    void ShowRewardedAd(std::function<void(bool)> callback) override;
    // Shows an interstitial after seconds of game time unless "AdInterval" has not passed since the
    // last one closed; every call ends in one listener call (0 skipped or not ready, 3 failed, 4 closed).
    void ShowInterstitialDelay(float seconds);
    // The last interstitial state; with load, also starts a load when none is ready.
    int GetInterstitialState(bool load);
    // The single interstitial listener (empty removes it); with first, it hears the current state at once.
    void InterstitialAdListen(std::function<void(int)> callback, bool first = false);
    void ShowBannerDelay(float seconds);
    void ToggleBannerVisibility();
    void HideBanner();
    // Runs Callback after seconds of game time on the surviving facade (at once without one).
    static void Delay(float seconds, std::function<void()> Callback);

    // Advert units and the SDK key are deployment settings (ServiceSettings), never constants here.
    static inline const std::string& interstitialUnit = ServiceSettings::interstitialUnit;
    static inline const std::string& rewardedUnit = ServiceSettings::rewardedUnit;
    static inline const std::string& bannerUnit = ServiceSettings::bannerUnit;

    // Analytics of the battle (each logs its line and writes an "analytics" event).
    void AnalyticsLevelStart(int level, int subLevel, int playCount, const std::string& brush, const std::string& top_name);
    void AnalyticsLevelEnd(int level, int subLevel, bool success, int score, bool revengeMatch, int playCount, float playTime);
    void AnalyticsChallengeStart(int level, int playCount);
    void AnalyticsChallengeEnd(int level, int playCount, bool success);
    void AnalyticsEndlessModeStart(int level);
    void AnalyticsEndlessModeEnd(int level, bool success);
    void AnalyticsEarnVirtualCurrency(const std::string& earn_type, int value);
    void AnalyticsSpendVirtualCurrency(const std::string& item_name, const std::string& item_category, int value);
    void AnalyticsLogEventDadPlayReward(const std::string& ad_type);
    void AnalyticsLogEventWithoutParameter(const std::string& event_name);
    // A battle fought with the special blade, with the blade's running counters.
    void AnalyticsSpecialBladeEvent(const std::string& level_name, const SpecialBladeEvent& e);
    // A daily mission's reward claimed; the type as its member name ("WinBattle", "Upgrade_Speed" ...).
    void AnalyticsDailyMissionEvent(const std::string& missionType);
    // The install's cohort number 1..12, also the user property "seed".
    void AnalyticsSetUserSeed(int seed);

    // --- Remote configuration ---
    // Set once the dependency check answered "available" and the defaults are registered: analytics
    // events are accepted from then on, earlier ones are dropped.
    bool isFirebaseInitialized = false;
    std::string dependencyStatus = "unavailable";
    // Raised once per handled fetch, whatever its outcome (the loading scene waits on it).
    engine::Event<> OnFetchRemoteConfigComplete;
    int fetchesHandled = 0;
    bool fetchInFlight = false;
    // The last handled fetch as the facade saw it, for the template's controller, which rides on this fetch
    // instead of sending a request of its own.
    struct FetchOutcome {
        std::string status;                    // as the "fetch" event: success, failure, throttled or skipped
        engine::RemoteConfig::FetchInfo info;  // the configured server's answer (not the shipped stand-in's)
        bool fallback = false;                 // the shipped deployment values were fetched in its place
        bool activationPending = false;        // fetched values wait for their activation on the next frame
    };
    FetchOutcome lastFetch;
    // Raised when the activation a handled fetch asked for has run: true when its values took effect.
    engine::Event<bool> OnFetchActivated;
    // The SDK's dependency check, answered on a later frame ("available" or the reason it is not).
    static void CheckAndFixDependenciesAsync(std::function<void(const std::string& status)> answer);
    // Collection follows the player's consent; the session timeout in minutes.
    void AnalyticsEnableCollection(int sessionTimeoutMinutes);
    bool GetBooleanValue(const std::string& key, bool defaultValue) const;
    int GetLongValue(const std::string& key, int defaultValue) const;
    float GetDoubleValue(const std::string& key, float defaultValue) const;
    std::string GetStringValue(const std::string& key, const std::string& defaultValue) const;
    // Fetches from the configured source (fallback: the shipped deployment file), then activates.
    void FetchDataAsync();
    void FetchRemoteData() { FetchDataAsync(); }
    // Every default's key and value, then the interstitial interval line (the debug panel's view).
    std::string GetRemoteData() const;
    // Where the fetch goes: the command line, the data folder's setting, or the shipped file; "" for none.
    static std::string ConfigSource();

    // The social SDK, started when the facade is created.
    ThirdParty::FacebookController facebookController;

    // --- Attribution session (kept for the attribution service, read at every connection) ---
    // The stored expiry (now + 1 day stored when none); a stored text that does not parse: the minimum date.
    std::chrono::system_clock::time_point TenjinSessionExpireDatetime() const;
    int TenjinSessionCount() const;
    void TenjinSessionCount(int value);  // stored only below 63

    // --- Daily reminder ---
    struct PushBody {
        std::string title;
        std::string message;
        int badgeCount = 0;
        std::time_t setDateTime = 0;  // local date-time, may lie in the past until scheduling moves it on
    };
    std::optional<PushBody> pushBody;
    // Re-plans the reminder: a freshly drawn text at "Quorvane_PushNotification_Time" today.
    void AddNotificationCalendar();
    // Schedules one notification seconds from now (tests and the debug panel).
    void AddNotificationSchedule(int seconds);
    std::string GetNotificationString();
    // Background: cancel everything, then schedule the one planned reminder; foreground: reconnect attribution.
    void OnFocusChanged(bool hasFocus);

    // Sends one event: the debug line "Logging event - name: k = v, ..." and the event-log entry; a sender
    // other than the facade's own operations (the template's) is named in the entry.
    void Send(const std::string& eventName, const nlohmann::ordered_json& parameters, const char* sender = nullptr);
    // That debug line, with the facade's prefix.
    static std::string EventLine(const std::string& eventName, const nlohmann::ordered_json& parameters);

private:
    static inline ThirdPartySDK* instance = nullptr;  // the single-instance rule

    // Outside-service draws (cohort, reminder text) come from their own stream derived from the run's
    // seed, so they never shift the battles' random numbers.
    static int ServiceDraw(int minInclusive, int maxExclusive);
    // Connects the attribution SDK (at start and on every return from the background).
    void ConnectAttribution();
    void StartAds();
    int consentListener_ = 0;
    int notificationListener_ = 0;
    int focusListener_ = 0;
    void CheckDependencies();
    void SetupRemoteConfig();
    void FetchComplete(const std::string& source, bool success, bool fallback, const engine::RemoteConfig::FetchInfo& info);
    void AssignCohortNumber();
    engine::Routine ActivateNextFrame();

    void SetupAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void CallInterstitialListener(int state);
    void FinishRewarded(bool rewarded, const char* result);
    engine::Routine DelayRoutine(float seconds, std::function<void()> fn);
};
