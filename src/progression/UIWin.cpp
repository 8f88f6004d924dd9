// Win panel flow: interstitial gate, mystery bonus hook, roulette, rewarded video, one payout, back to the menu.
#include "progression/UIWin.h"
#include "common/Global.h"
#include "common/HandleVibrations.h"
#include "battle/InGameController.h"
#include "common/LevelController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "progression/CoinFlight.h"
#include "progression/ResultFeatures.h"
#include "progression/ResultRules.h"
#include "progression/Toast.h"
#include "state/Localization.h"
#include "progression/UICoin.h"
#include "platform/core/Services.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"

namespace {
// Takes the player from a won battle to the coin payout and back to the menu. Start leads through
// an optional reward screen and interstitial to InterstitialAdEvent, which either claims by itself
// for a bonus stage or goes on to the buttons and the roulette. The roulette keeps changing
// rewardMultiple until a finished video freezes it, and Claim pays either the plain or the
// multiplied amount. The flags claimed_, adPending_ and adRewarded_ keep the steps in order, since
// taps, adverts and timers can arrive at awkward moments.
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
// True only when an interstitial is already loaded and the player has got far enough. The caller
// supplies the battle number, because its relation to CurrentSubLevel depends on whether the
// position has advanced.
bool InterstitialGate(int battleNumber) {
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    if (!sdk) return false;
    if (sdk->GetInterstitialState(true) != ThirdPartySDK::Loaded) return false;
    return results::ReachedAdStartStage(Data::AdStartStage, Data::CurrentLevel(), battleNumber);
}
}  // namespace

void UIWin::Awake() { instance = this; }

void UIWin::OnDestroy() {
    // Another panel may have taken over instance by now; its pointer must not be wiped.
    if (instance == this) instance = nullptr;
    // The listener captures a bare this, so it must not outlive the panel.
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->InterstitialAdListen(nullptr);
    // A video still up when the scene goes must not leave the next scene frozen.
    if (adPending_) engine::Time::timeScale = 1.0f;
}

void UIWin::Start() {
    if (engine::SceneManager::ActiveSceneName() == "MakingVideoScene") {
        Show(buttonAds, false);
        Delay(5.0f, [] { engine::SceneManager::LoadScene("MakingVideoScene"); });
        return;
    }
    inGameController = engine::Services::Find<InGameController>();
    if (!uiCoin) uiCoin = UICoin::Find();
    ShowNumReward(rewardMultiple);
    ShowCoinReward();
    HandleVibrations::VibrateConfetti0();
    if (buttonAds) buttonAds->onClick.Add([this] { OpenAds(); });
    if (buttonNext) buttonNext->onClick.Add([this] { Claim(false); });
    if (buttonClaim) buttonClaim->onClick.Add([this] { Claim(true); });
    // Nothing can be tapped until ShowUIResult, which keeps a claim from overtaking the
    // interstitial or the bonus screens.
    Show(buttonAds, false);
    Show(buttonNext, false);
    Show(buttonClaim, false);
    if (Data::IsBonusStageAccepted) ShowInterstitialAd();
    else ShowTopVipReward();
}

void UIWin::ShowCoinReward() {
    if (uiCoinReward) uiCoinReward->SetCoin(Data::CoinWin);
}

// Both outcomes lead to ShowInterstitialAd; a path that skipped it would leave the panel without
// buttons.
void UIWin::ShowTopVipReward() {
    const TopVipReward* reward = engine::Services::Find<TopVipReward>();
    if (!reward || !reward->Due()) {
        ShowInterstitialAd();
        return;
    }
    Delay(1.0f, [this] {
        // Looked up afresh, since the service found before the one-second delay may be gone by
        // now.
        if (auto* later = engine::Services::Find<TopVipReward>()) later->Show(&transform(), [this] { ShowInterstitialAd(); });
        else ShowInterstitialAd();
    });
}

void UIWin::ShowInterstitialAd() {
    // The position has already advanced to the next battle, so CurrentSubLevel is the number just played.
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    if (sdk && InterstitialGate(Data::CurrentSubLevel())) {
        sdk->InterstitialAdListen([this](int state) { InterstitialAdEvent(state); });
        sdk->ShowInterstitialDelay(1.0f);
    } else {
        // With no advert to show, the handler is called directly, so the flow continues in one
        // place either way.
        InterstitialAdEvent(ThirdPartySDK::NotReady);
    }
}

void UIWin::InterstitialAdEvent(int) {
    // A bonus stage offers no choice: the reward is shown for a second and then claimed at the
    // plain amount.
    if (Data::IsBonusStageAccepted) {
        if (uiCoinReward) uiCoinReward->gameObject().SetActive(true);
        Delay(1.0f, [this] { Claim(false); });
    } else if (auto* bonus = engine::Services::Find<MysteryBonus>()) {
        bonus->Show([this] { ShowUIResult(); });
    } else {
        ShowUIResult();
    }
    // Later reports must not run this step again and start a second roulette or claim.
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->InterstitialAdListen(nullptr);
}

void UIWin::ShowUIResult() {
    // A bonus screen may call back late; once the coins are paid, the buttons must not return.
    if (claimed_) return;
    StartRoutine(Roulette());
    Show(buttonAds, true);
    Show(buttonNext, true);
    if (uiCoinReward) uiCoinReward->gameObject().SetActive(true);
    // The offer pops in so the eye goes to it first.
    for (engine::ui::Button* b : {buttonAds, buttonNext}) {
        if (!b) continue;
        b->transform().setLocalScale(glm::vec3(0.8f));
        engine::Tween::Scale(b->transform(), glm::vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack);
    }
}

// Shows the start multiple for 1.5 seconds and each later one for 1 second. If the configured
// range does not run, rewardMultiple keeps the value it had.
engine::Routine UIWin::Roulette() {
    int start = Quorvane::DataConfig::Get_Quorvane_CoinReward_StartMultiple();
    int end = Quorvane::DataConfig::Get_Quorvane_CoinReward_EndMultiple();
    if (!results::RouletteRuns(start, end)) co_return;
    rewardMultiple = start;
    ShowNumReward(rewardMultiple);
    co_await engine::Wait(1.5);
    while (true) {
        int next = results::NextMultiple(rewardMultiple, end, stopCountdown);
        // Zero means stop and is tested before the assignment, so rewardMultiple keeps the last
        // multiple shown, which is the one Claim uses.
        if (next == 0) co_return;
        rewardMultiple = next;
        ShowNumReward(rewardMultiple);
        co_await engine::Wait(1.0);
    }
}

// Lays out a multiple of one or two digits. A negative secondDigit means there is just one, and
// the second label is hidden.
void UIWin::ShowNumReward(int value) {
    results::MultiplierLayout l = results::LayoutMultiple(value);
    // Skips parts that are unset or have no RectTransform, so an incomplete layout still draws the
    // rest.
    auto place = [](engine::Component* c, glm::vec2 p) {
        if (!c) return;
        if (auto* rt = c->GetComponent<engine::ui::RectTransform>()) rt->anchoredPosition = p;
    };
    if (numRewardLabel[0]) numRewardLabel[0]->text = std::to_string(l.firstDigit);
    if (numRewardLabel[1]) {
        numRewardLabel[1]->gameObject().SetActive(l.secondDigit >= 0);
        if (l.secondDigit >= 0) numRewardLabel[1]->text = std::to_string(l.secondDigit);
    }
    place(numRewardLabel[0], l.first);
    place(numRewardLabel[1], l.second);
    place(iconMultiple, l.multiply);
    place(iconCoin, l.coin);
    if (multiplierGroup && value != 3) {
        // A little bump on every change of the roulette.
        multiplierGroup->transform().setLocalScale(glm::vec3(1.15f));
        engine::Tween::Scale(multiplierGroup->transform(), glm::vec3(1.0f), 0.25f).SetEase(engine::Ease::OutBack);
    }
}

void UIWin::SetButtonsInteractable(bool on) {
    if (buttonAds) buttonAds->interactable = on;
    if (buttonNext) buttonNext->interactable = on;
}

void UIWin::OpenAds() {
    // adRewarded_ allows a single finished video per panel, so the multiplied amount cannot be
    // raised by watching again.
    if (claimed_ || adPending_ || adRewarded_) return;
    Global::PlayButtonClick();
    // From here on time must be restarted by someone: OnAdsClosed does it on any answer, OnDestroy
    // if the panel goes first.
    engine::Time::timeScale = 0.0f;  // the roulette holds still while the video plays
    SetButtonsInteractable(false);
    adPending_ = true;
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    if (!sdk) {
        OnAdsClosed(false);
        return;
    }
    // An answer after the panel's end finds an empty Ref and is ignored; OnDestroy has restored
    // the time scale by then.
    engine::Ref<UIWin> self(this);
    askingForVideo_ = true;
    sdk->ShowRewardedAd([self](bool completed) {
        if (self) self->OnAdsClosed(completed);
    });
    askingForVideo_ = false;
}

void UIWin::OnAdsClosed(bool completed) {
    adPending_ = false;
    // Restored before the early returns below, so that no kind of answer leaves the game frozen.
    engine::Time::timeScale = 1.0f;
    if (claimed_) return;
    SetButtonsInteractable(true);
    // An answer while still asking means no video was there to show: say so, or the tap looks dead.
    if (!completed && askingForVideo_) toast::Show(ToastParent(), Tr(toast::kNoVideo));
    if (!completed || adRewarded_) return;
    adRewarded_ = true;
    // The roulette may be in the middle of a wait; it passes this flag to NextMultiple when it
    // wakes.
    stopCountdown = true;
    // The same calculation as in Claim(true), so the label and the payout agree as long as
    // rewardMultiple stays put.
    if (uiCoinReward) uiCoinReward->SetCoin(results::MultiplyCoins(Data::CoinWin, rewardMultiple));
    Show(buttonAds, false);
    Show(buttonNext, false);
    // The video alone pays nothing; it swaps the two old buttons for the one that calls
    // Claim(true).
    Show(buttonClaim, true);
    if (buttonClaim) {
        buttonClaim->transform().setLocalScale(glm::vec3(0.8f));
        engine::Tween::Scale(buttonClaim->transform(), glm::vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack);
    }
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsLogEventDadPlayReward("result_bonus");
}

void UIWin::Claim(bool ads) {
    // One payout per battle: repeated taps, a tap during the flight or a late callback pay nothing more.
    if (claimed_) return;
    // The multiplied payout needs a finished video. Returning before claimed_ is set leaves a
    // plain claim possible.
    if (ads && !adRewarded_) return;
    claimed_ = true;
    Global::PlayButtonClick();
    SetButtonsInteractable(false);
    if (buttonClaim) buttonClaim->interactable = false;
    // A plain claim never takes coins away: a CoinWin of -5 pays 0, and 120 pays 120.
    int amount = ads ? results::MultiplyCoins(Data::CoinWin, rewardMultiple) : std::max(0, Data::CoinWin);
    paid_ = amount;
    // Paid before the flight starts, so the coins in the air are the coins just earned.
    Data::CurrentCoin(results::AddCoins(Data::CurrentCoin(), amount));
    engine::EventLog::Emit("coins_paid", {{"source", ads ? "level_end_ad" : "level_end"}, {"amount", amount}});
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsEarnVirtualCurrency(ads ? "level_end_ad" : "level_end", amount);
    engine::GameObject* from = uiCoinReward && uiCoinReward->iconCoin ? &uiCoinReward->iconCoin->gameObject() : &gameObject();
    // The icon may be destroyed while the flight still needs a start point; the Ref shows this,
    // and a fixed point is used.
    engine::Ref<engine::GameObject> fromRef(from);
    StartRoutine(CoinFlight::Fly(
        &transform(), [fromRef] { return fromRef ? CoinFlight::ScreenCentre(*fromRef.get()) : glm::vec2(540, 960); }, uiCoin,
        [this] {
            // Leaves half a second after the flight calls back, through the battle controller if
            // there is one, otherwise straight to the top scene.
            Delay(0.5f, [this] {
                if (inGameController) inGameController->Claim();
                else engine::SceneManager::LoadScene(LevelController::topScene);
            });
        }));
}

// Prefers the child named card and falls back to the panel itself, so the message has a parent in
// either case.
engine::Transform* UIWin::ToastParent() {
    if (engine::Transform* card = transform().Find("card")) return card;
    return &transform();
}

void UIWin::Delay(float s, std::function<void()> action) { StartRoutine(DelayRoutine(s, std::move(action))); }

// Parameters are taken by value because the coroutine outlives the call to Delay; the action must
// still exist after the wait.
engine::Routine UIWin::DelayRoutine(float s, std::function<void()> action) {
    co_await engine::Wait(s);
    if (action) action();
}
