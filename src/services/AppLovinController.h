// The template's advert controller: its configuration asset, a model that publishes every change, a presenter that reloads.
#pragma once
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include <functional>
#include <string>

namespace ThirdParty {

// The same codes as the facade's interstitial states.
enum class InterstitialState { NotReady = 0, Loaded = 1, LoadFailed = 2, FailedToDisplay = 3, Hidden = 4 };
enum class RewardedState { NotReady = 0, Loaded = 1, LoadFailed = 2, FailedToDisplay = 3, AdDisplayed = 4, AdClicked = 5, AdDismissed = 6, AdRecived = 7 };
const char* NameOf(InterstitialState s);
const char* NameOf(RewardedState s);

// The deployment's advert units for the template controller ("Data/Deployment/AppLovinConfig"); the SDK key
// is the deployment's one advert key (services.json) unless the asset names its own.
struct AppLovinConfig {
    struct AppLovinConfigDetail {
        std::string bannerAdUnitId;
        std::string bannerPosition = "BottomCenter";
        std::string bannerBackgroundColor = "#000000";
        std::string interstitialAdUnitId;
        std::string rewardedAdUnitId;
    };
    std::string key;
    AppLovinConfigDetail ios;
    AppLovinConfigDetail android;

    // The running platform's detail: Android's on Android, otherwise iOS's (so the desktop's).
    const AppLovinConfigDetail& Current() const;
    // Reads the asset; a missing or broken file gives empty units and one log line.
    static AppLovinConfig Load(const std::string& path);
};

// Holds the controller's state; every setter that changes a value tells its listeners.
class AppLovinModel {
public:
    AppLovinConfig devConfig;
    AppLovinConfig prodConfig;  // the one used
    bool IsInitialized = false;
    float LastTimeShowAds = 0.0f;  // game time the last interstitial closed
    bool SkipReward = false;       // debug: a rewarded request pays at once without a video

    bool isShowBanner() const { return isShowBanner_; }
    void isShowBanner(bool v);
    int interstisialRetryAttempt() const { return interstitialRetry_; }
    void interstisialRetryAttempt(int v);
    InterstitialState interstitialState() const { return interstitialState_; }
    void interstitialState(InterstitialState v);
    int rewardedRetryAttempt() const { return rewardedRetry_; }
    void rewardedRetryAttempt(int v);
    RewardedState rewardedState() const { return rewardedState_; }
    void rewardedState(RewardedState v);

    engine::Event<bool> OnIsShowBanner;
    engine::Event<int> OnInterstisialRetryAttempt;
    engine::Event<int> OnRewardedRetryAttempt;
    engine::Event<InterstitialState> OnInterstitialState;
    engine::Event<RewardedState> OnRewardedState;
    // The rewarded result, heard by any number of listeners.
    engine::Event<bool> RewardedAdCallback;

private:
    bool isShowBanner_ = false;
    int interstitialRetry_ = 0;
    int rewardedRetry_ = 0;
    InterstitialState interstitialState_ = InterstitialState::NotReady;
    RewardedState rewardedState_ = RewardedState::NotReady;
};

class AppLovinController : public engine::Component {
public:
    AppLovinModel model;
    static constexpr const char* kConfigPath = "Data/Deployment/AppLovinConfig";

    void OnDestroy() override;

    // Starts the SDK with the production configuration; units load once it reports it is up.
    void Initialize();
    // Shows an interstitial after seconds unless the template's "AdInterval" (seconds) has not passed
    // since the last one closed; skipping sets the state to NotReady.
    void ShowInterstitialDelay(float seconds);
    // Reports through model.RewardedAdCallback: true for a reward, false when no video could play or the
    // player closed it early.
    void ShowRewardedAd();
    // Keeps a button's interactable state equal to "a rewarded video is loaded" from now on.
    void LoadedRewardThenEnableToButton(std::function<void(bool)> setInteractable);
    void ShowMediationDebugger();

    const std::string& interstitialUnit() const { return model.prodConfig.Current().interstitialAdUnitId; }
    const std::string& rewardedUnit() const { return model.prodConfig.Current().rewardedAdUnitId; }
    const std::string& bannerUnit() const { return model.prodConfig.Current().bannerAdUnitId; }

private:
    void WirePresenter();
    void SetupAds();
    void LoadInterstitial();
    void LoadRewarded();
    void Report(bool rewarded);
    engine::Routine After(double seconds, std::function<void()> fn);
    bool presenterWired_ = false;
    bool rewardPending_ = false;  // a video is up and has not paid yet
};

}  // namespace ThirdParty
