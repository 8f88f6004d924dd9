// The template's advert controller on the advert SDK: units from its own asset, reloads driven by the model's changes.
#include "services/AppLovinController.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/Ads.h"
#include "platform/services/Device.h"
#include "services/ServiceSettings.h"
#include "state/ThirdPartyConfig.h"
#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace ThirdParty {

// The enum's value is the index, so this list must keep the order and length of InterstitialState:
// Hidden = 4 reads the fifth name. A new state without a name here would read past the end.
const char* NameOf(InterstitialState s) {
    static const char* names[] = {"NotReady", "Loaded", "LoadFailed", "FailedToDisplay", "Hidden"};
    return names[static_cast<int>(s)];
}

// Indexed by value like the list above, so its eight names follow RewardedState from 0 to 7.
const char* NameOf(RewardedState s) {
    static const char* names[] = {"NotReady", "Loaded", "LoadFailed", "FailedToDisplay", "AdDisplayed", "AdClicked", "AdDismissed", "AdRecived"};
    return names[static_cast<int>(s)];
}

const AppLovinConfig::AppLovinConfigDetail& AppLovinConfig::Current() const {
    return engine::Device::IsAndroid() ? android : ios;
}

AppLovinConfig AppLovinConfig::Load(const std::string& path) {
    AppLovinConfig c;
    auto text = engine::Resources::TryLoadText(path);
    // With exceptions off, broken text parses to a discarded value and a missing file gives null;
    // neither is an object, so the one check below catches both.
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!j.is_object()) {
        engine::Log("AppLovinConfig: " + path + (text ? " is not a JSON object" : " not found") + "; no template advert units");
        return c;
    }
    auto str = [](const nlohmann::json& o, const char* k, const std::string& fallback) {
        // The key is looked up first because reading a missing key of a const JSON object is
        // undefined. A value of another type, such as a number, also gives the fallback.
        return o.contains(k) && o[k].is_string() ? o[k].get<std::string>() : fallback;
    };
    c.key = str(j, "key", "");
    auto detail = [&](const char* name) {
        AppLovinConfigDetail d;
        if (!j.contains(name) || !j[name].is_object()) return d;
        const auto& o = j[name];
        d.bannerAdUnitId = str(o, "bannerAdUnitId", "");
        // The fallback is the struct's own default, so an asset without a position keeps
        // "BottomCenter"; a missing unit id becomes empty instead.
        d.bannerPosition = str(o, "bannerPosition", d.bannerPosition);
        d.bannerBackgroundColor = str(o, "bannerBackgroundColor", d.bannerBackgroundColor);
        d.interstitialAdUnitId = str(o, "interstitialAdUnitId", "");
        d.rewardedAdUnitId = str(o, "rewardedAdUnitId", "");
        return d;
    };
    c.ios = detail("ios");
    c.android = detail("android");
    return c;
}

namespace {
// A value that changes tells its listeners; the same value again says nothing.
template <class T> void Publish(T& field, T value, engine::Event<T>& changed) {
    if (field == value) return;
    // Stored before the event, so a listener that reads the model sees the new value, and one that
    // sets the same value again stops at the check above.
    field = value;
    changed(value);
}
}  // namespace

void AppLovinModel::isShowBanner(bool v) { Publish(isShowBanner_, v, OnIsShowBanner); }
void AppLovinModel::interstisialRetryAttempt(int v) { Publish(interstitialRetry_, v, OnInterstisialRetryAttempt); }
void AppLovinModel::interstitialState(InterstitialState v) { Publish(interstitialState_, v, OnInterstitialState); }
void AppLovinModel::rewardedRetryAttempt(int v) { Publish(rewardedRetry_, v, OnRewardedRetryAttempt); }
void AppLovinModel::rewardedState(RewardedState v) { Publish(rewardedState_, v, OnRewardedState); }

namespace {

// The SDK's error-code member, as the template's error lines name it.
const char* ErrorName(int code) {
    if (code == engine::Ads::kNoFillCode) return "NoFill";
    if (code == engine::Ads::kDisplayFailedCode) return "FullscreenAdAlreadyShowingOrNotReady";
    return "Unspecified";
}

void AdEvent(const char* kind, const std::string& unit, const char* result) {
    engine::EventLog::Emit("ad", {{"kind", kind}, {"unit", unit}, {"result", result}, {"controller", "template"}});
}

}  // namespace

// Loads the units first, since everything later asks for them by id. The SDK's ready callback then
// subscribes to its events, and their results pass through the model to the presenter, which
// decides on reloads.
void AppLovinController::Initialize() {
    if (model.IsInitialized) return;
    model.prodConfig = AppLovinConfig::Load(kConfigPath);
    engine::Ads::Install();
    engine::Ads::Initialize([self = engine::Ref<AppLovinController>(this)] {
        // The controller may be destroyed before the SDK reports; the reference is then empty and
        // nothing is set up.
        if (!self) return;
        engine::Log("appLovin.Initialize() END");
        self->SetupAds();
        // Comes after SetupAds, which creates the banner that this change makes the presenter
        // show.
        self->model.isShowBanner(true);
    });
    const std::string& key = model.prodConfig.key.empty() ? ServiceSettings::adSdkKey : model.prodConfig.key;
    engine::Ads::SetSdkKey(key);
    engine::Log("appLovin.Initialize() START");
    WirePresenter();
    // Means that start-up was requested, not that the SDK is up, which is why the show methods
    // also ask Ads::IsInitialized.
    model.IsInitialized = true;
}

void AppLovinController::WirePresenter() {
    if (presenterWired_) return;
    presenterWired_ = true;
    // A failed load waits 2, 4, ... 64 s before the next try: capped, unlike the facade's.
    auto retry = [this](int count, bool interstitial) {
        // Zero is the reset after a successful load, which must not start another one.
        if (count <= 0) return;
        StartRoutine(After(std::pow(2.0, std::min(6, count)), [this, interstitial] {
            if (interstitial) LoadInterstitial();
            else LoadRewarded();
        }));
    };
    model.OnInterstisialRetryAttempt.Add([retry](int n) { retry(n, true); });
    model.OnRewardedRetryAttempt.Add([retry](int n) { retry(n, false); });
    // LoadFailed is left out on purpose of the immediate reload: the retry counter handles it with
    // a growing wait.
    model.OnInterstitialState.Add([this](InterstitialState s) {
        if (s == InterstitialState::FailedToDisplay || s == InterstitialState::Hidden) LoadInterstitial();
    });
    model.OnRewardedState.Add([this](RewardedState s) {
        if (s == RewardedState::AdDismissed || s == RewardedState::FailedToDisplay) LoadRewarded();
    });
    model.OnIsShowBanner.Add([this](bool show) {
        if (show) engine::Ads::ShowBanner(bannerUnit());
        else engine::Ads::HideBanner(bannerUnit());
    });
}

// Runs once, from the ready callback. A second run would add every listener again, and one video
// would then report its reward twice.
void AppLovinController::SetupAds() {
    using engine::Ads;
    auto& ie = Ads::Events(interstitialUnit());
    ie.loaded.Add([this] {
        // The next failure counts from 1 again and so waits 2 s.
        model.interstisialRetryAttempt(0);
        model.interstitialState(InterstitialState::Loaded);
    });
    ie.loadFailed.Add([this](int code) {
        engine::Log(std::string("Interstitial failed to load with error code: ") + ErrorName(code));
        model.interstitialState(InterstitialState::LoadFailed);
        // This change is what schedules the retry: a third failure in a row publishes 3 and waits
        // 8 s.
        model.interstisialRetryAttempt(model.interstisialRetryAttempt() + 1);
    });
    ie.displayFailed.Add([this](int code) {
        engine::Log(std::string("Interstitial failed to display with error code: ") + ErrorName(code));
        // Ends the pause that ShowInterstitialDelay began; the game would otherwise stay frozen.
        // LastTimeShowAds is untouched, so a failed display does not restart the interval.
        engine::Time::timeScale = 1.0f;
        AdEvent("interstitial", interstitialUnit(), "failed");
        model.interstitialState(InterstitialState::FailedToDisplay);
    });
    ie.hidden.Add([this] {
        AdEvent("interstitial", interstitialUnit(), "closed");
        // Stamped before Hidden is published, so a listener of that state already sees the new
        // time.
        model.LastTimeShowAds = static_cast<float>(engine::Time::time);
        engine::Time::timeScale = 1.0f;
        model.interstitialState(InterstitialState::Hidden);
    });
    // Requested only after the listeners are in place, so the first result cannot be missed.
    LoadInterstitial();

    auto& re = Ads::Events(rewardedUnit());
    re.loaded.Add([this] {
        model.rewardedRetryAttempt(0);
        model.rewardedState(RewardedState::Loaded);
    });
    re.loadFailed.Add([this](int code) {
        engine::Log(std::string("Rewarded ad failed to load with error code: ") + ErrorName(code));
        model.rewardedState(RewardedState::LoadFailed);
        model.rewardedRetryAttempt(model.rewardedRetryAttempt() + 1);
    });
    re.displayFailed.Add([this](int code) {
        engine::Log(std::string("Rewarded ad failed to display with error code: ") + ErrorName(code));
        engine::Time::timeScale = 1.0f;
        model.rewardedState(RewardedState::FailedToDisplay);
        Report(false);
    });
    re.displayed.Add([this] { model.rewardedState(RewardedState::AdDisplayed); });
    re.clicked.Add([this] { model.rewardedState(RewardedState::AdClicked); });
    // The values that come with the reward are ignored; listeners only hear true. Report clears
    // rewardPending_, so the later hidden event does not add a false.
    re.receivedReward.Add([this](std::string, int) {
        model.rewardedState(RewardedState::AdRecived);
        Report(true);
    });
    re.hidden.Add([this] {
        engine::Time::timeScale = 1.0f;
        // Closed before the reward: the caller hears false rather than nothing at all.
        if (rewardPending_) Report(false);
        model.rewardedState(RewardedState::AdDismissed);
    });
    LoadRewarded();

    Ads::CreateBanner(bannerUnit());
    engine::Log("MAX Initialized banner ad.");
}

void AppLovinController::LoadInterstitial() { engine::Ads::Load(interstitialUnit(), engine::AdFormat::Interstitial); }
void AppLovinController::LoadRewarded() { engine::Ads::Load(rewardedUnit(), engine::AdFormat::Rewarded); }

// The common end of a rewarded request, whether paid, failed, closed early or never started.
void AppLovinController::Report(bool rewarded) {
    // Cleared before the callback, because a listener may ask for another video at once and its
    // new flag must survive.
    rewardPending_ = false;
    AdEvent("rewarded", rewardedUnit(), rewarded ? "rewarded" : "not_rewarded");
    model.RewardedAdCallback(rewarded);
}

void AppLovinController::ShowInterstitialDelay(float seconds) {
    if (!model.IsInitialized) return;
    const long long interval =
        static_cast<long long>(std::llround(ConfigData::GetValue<double>(Config::AdInterval) * 1000.0));
    // Measured in milliseconds at the moment the advert would appear. At time 100 with a 2 s delay
    // and the last close at 75, this is 27000; an interval of 30 s is 30000, so the advert is
    // skipped. Before any advert has closed, the time counts from 0.
    const long long elapsed = static_cast<long long>((engine::Time::time + seconds - model.LastTimeShowAds) * 1000.0);
    if (elapsed < interval) {
        engine::Log("ShowInterstitialDelay - LastTimeShowAds: " + std::to_string(elapsed) + " < AdInterval: " + std::to_string(interval));
        AdEvent("interstitial", interstitialUnit(), "skipped");
        // Publishes nothing if the state is already NotReady, so a listener cannot count skips by
        // this event.
        model.interstitialState(InterstitialState::NotReady);
        return;
    }
    StartRoutine(After(seconds, [this] {
        // Asked after the wait, since readiness can change during it.
        if (engine::Ads::IsInitialized() && engine::Ads::IsReady(interstitialUnit())) {
            // The hidden or displayFailed listener sets the scale back to 1.
            engine::Time::timeScale = 0.0f;
            engine::Ads::Show(interstitialUnit());
            return;
        }
        AdEvent("interstitial", interstitialUnit(), "not_ready");
        model.interstitialState(InterstitialState::NotReady);
        if (engine::Ads::IsInitialized()) LoadInterstitial();
    }));
}

// Listeners must be on RewardedAdCallback before the call: the debug path and the path without a
// video report before this method returns.
void AppLovinController::ShowRewardedAd() {
    if (model.SkipReward) {
        engine::Log("Show Rewarded Ad debug mode.");
        Report(true);
        return;
    }
    if (model.IsInitialized && engine::Ads::IsInitialized() && engine::Ads::IsReady(rewardedUnit())) {
        engine::Time::timeScale = 0.0f;
        // Set before Show, so that an early close is recognised however soon the SDK's events
        // arrive.
        rewardPending_ = true;
        engine::Ads::Show(rewardedUnit());
        return;
    }
    // This request is still answered with false; the load serves a later one.
    if (model.IsInitialized && engine::Ads::IsInitialized()) LoadRewarded();
    Report(false);
}

// Sets the button at once, then follows each state change: Loaded gives true, AdDisplayed false.
// The listener is not removed here, so the function must stay callable for as long as the model
// publishes.
void AppLovinController::LoadedRewardThenEnableToButton(std::function<void(bool)> setInteractable) {
    if (!setInteractable) return;
    setInteractable(model.rewardedState() == RewardedState::Loaded);
    model.OnRewardedState.Add([setInteractable](RewardedState s) { setInteractable(s == RewardedState::Loaded); });
}

void AppLovinController::ShowMediationDebugger() { engine::Ads::ShowMediationDebugger(); }

void AppLovinController::OnDestroy() {
    // The SDK's events outlive the controller; nothing may call back into it.
    for (const std::string* unit : {&interstitialUnit(), &rewardedUnit()}) {
        // An event newly subscribed in SetupAds needs its Clear here too, since those listeners
        // capture this controller.
        auto& e = engine::Ads::Events(*unit);
        e.loaded.Clear(); e.loadFailed.Clear(); e.displayFailed.Clear(); e.displayed.Clear();
        e.clicked.Clear(); e.hidden.Clear(); e.receivedReward.Clear();
    }
}

// The function is taken by value so that the coroutine keeps its own copy across the wait; a
// reference to the caller's temporary would dangle.
engine::Routine AppLovinController::After(double seconds, std::function<void()> fn) {
    co_await engine::Wait(seconds);
    if (fn) fn();
}

}  // namespace ThirdParty
