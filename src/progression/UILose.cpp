// Loss panel flow: interstitial gate, the button set chosen by "Quorvane_Enable_ReturnTo1stBattle", rematch or leave.
#include "progression/UILose.h"
#include "state/Localization.h"
#include "common/Global.h"
#include "battle/InGameController.h"
#include "common/LevelController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "progression/CoinFlight.h"
#include "progression/ResultRules.h"
#include "progression/Toast.h"
#include "progression/UICoin.h"
#include "platform/core/Services.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"

namespace {
// Runs the panel shown after a defeat, from the opening advert to the scene change. Start binds
// the buttons and decides whether an interstitial goes first; with or without it,
// ReturnTo1stBattle then picks the pair of buttons on offer. A tap leads to another battle or out
// through LeaveToTop, in some cases after an advert or a coin flight. Two flags hold this
// together: leaving_ is set once and makes the exit final, while adPending_ blocks taps until an
// advert has answered.
void Show(engine::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}
// Without a battle controller the top scene is loaded directly, so the panel can still be left.
void LeaveToTop(InGameController* c) {
    if (c) c->Claim();
    else engine::SceneManager::LoadScene(LevelController::topScene);
}
}  // namespace

// With no controller this is false, and so it is for a time-out with CoinWin 0; Claim then leaves
// without a payout or a coin flight.
bool UILose::TimeOverPays() const { return inGameController && inGameController->IsTimeOver() && Data::CoinWin > 0; }

void UILose::OnDestroy() {
    // The listener set in Start captures a bare this, so it must be dropped before the panel is
    // gone.
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->InterstitialAdListen(nullptr);
    if (adPending_) engine::Time::timeScale = 1.0f;
}

void UILose::Start() {
    inGameController = engine::Services::Find<InGameController>();
    if (!uiCoin) uiCoin = UICoin::Find();
    bool timeOver = inGameController && inGameController->IsTimeOver();
    if (imageTimeOver) imageTimeOver->SetActive(timeOver);
    if (imageLose) imageLose->SetActive(!timeOver);
    // This scene just reloads itself after five seconds; returning here means no button gets a
    // listener and no advert is requested.
    if (engine::SceneManager::ActiveSceneName() == "MakingVideoScene") {
        Show(buttonNext, false);
        Show(buttonAds, false);
        Delay(5.0f, [] { engine::SceneManager::LoadScene("MakingVideoScene"); });
        return;
    }
    if (uiCoinReward) uiCoinReward->gameObject().SetActive(false);
    if (Data::IsBonusStageAccepted) {
        // The label is found by name: a button called X needs a child called XLabel, and without
        // one the text stays as built.
        if (buttonAds)
            if (auto* label = buttonAds->transform().Find(buttonAds->gameObject().name + "Label"))
                if (auto* t = label->gameObject().GetComponent<engine::ui::Text>()) {
                    t->text = Tr("result.retry");
                    t->style.fontSize = 52.0f;
                }
        // CoinWin >= 1 is the same test as in TimeOverPays, so the label promises coins just when
        // Claim would pay them.
        if (timeOver && Data::CoinWin >= 1 && buttonNext)
            for (auto* t : buttonNext->GetComponentsInChildren<engine::ui::Text>(true)) t->text = Tr("result.getIt");
    }
    if (buttonAds) buttonAds->onClick.Add([this] { OpenAds(); });
    if (buttonNext) buttonNext->onClick.Add([this] { Claim(); });
    if (buttonContinue) buttonContinue->onClick.Add([this] { Continue(); });
    if (buttonContinueMatch) buttonContinueMatch->onClick.Add([this] { ContinueMatch(); });
    if (buttonNoThanks2) buttonNoThanks2->onClick.Add([this] { BackToTop(); });
    // These start hidden, so ReturnTo1stBattle need not hide the rematch pair when it picks the
    // other one.
    Show(buttonContinue, false);
    Show(buttonContinueMatch, false);
    Show(buttonNoThanks2, false);

    // The position has not advanced, so the battle just played is CurrentSubLevel + 1.
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    bool gate = sdk && sdk->GetInterstitialState(true) == ThirdPartySDK::Loaded &&
                results::ReachedAdStartStage(Data::AdStartStage, Data::CurrentLevel(), Data::CurrentSubLevel() + 1);
    // With an interstitial due both buttons stay hidden, so neither can be tapped before
    // InterstitialAdEvent brings the choice.
    Show(buttonAds, !gate);
    Show(buttonNext, !gate);
    if (gate) {
        // Registered before the request, so that an early answer is not missed.
        sdk->InterstitialAdListen([this](int state) { InterstitialAdEvent(state); });
        sdk->ShowInterstitialDelay(1.0f);
    } else {
        ReturnTo1stBattle();
    }
}

// The state is ignored: whatever the interstitial reports, the player must end up with buttons.
void UILose::InterstitialAdEvent(int) {
    if (TimeOverPays() && uiCoinReward) {
        uiCoinReward->SetCoin(Data::CoinWin);
        uiCoinReward->gameObject().SetActive(true);
    }
    ReturnTo1stBattle();
    // Dropping the listener makes this a one-time step; a later report would otherwise set up the
    // buttons again.
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->InterstitialAdListen(nullptr);
}

void UILose::ReturnTo1stBattle() {
    // An accepted bonus stage gets the retry and claim pair whatever the config flag says.
    if (Quorvane::DataConfig::Get_Quorvane_Enable_ReturnTo1stBattle() || Data::IsBonusStageAccepted) {
        Show(buttonAds, true);
        Show(buttonNext, true);
    } else {
        Show(buttonAds, false);
        Show(buttonNext, false);
        Show(buttonContinueMatch, true);
        Show(buttonNoThanks2, true);
    }
}

void UILose::SetAdButtonsInteractable(bool on) {
    if (buttonAds) buttonAds->interactable = on;
    if (buttonNext) buttonNext->interactable = on;
}

void UILose::Claim() {
    if (leaving_ || adPending_) return;
    // Set before any work is done, so a second tap during the coin flight cannot pay again.
    leaving_ = true;
    Global::PlayButtonClick();
    // Claiming the loss accepts the restart at the league's first battle; the bracket must count
    // from there, or the next win would look already seen and never be animated.
    Data::PreviousSubLevel = Data::CurrentSubLevel();
    if (!TimeOverPays()) {
        LeaveToTop(inGameController.get());
        return;
    }
    SetAdButtonsInteractable(false);
    // The balance is raised before the flight starts, so the payout does not depend on the
    // animation finishing.
    Data::CurrentCoin(results::AddCoins(Data::CurrentCoin(), Data::CoinWin));
    engine::EventLog::Emit("coins_paid", {{"source", "bonus_stage"}, {"amount", Data::CoinWin}});
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsEarnVirtualCurrency("bonus_stage", Data::CoinWin);
    engine::GameObject* from = uiCoinReward && uiCoinReward->iconCoin ? &uiCoinReward->iconCoin->gameObject() : &gameObject();
    // The start point may be asked for after the icon is gone; the Ref then tests false and a
    // fixed point is used instead.
    engine::Ref<engine::GameObject> fromRef(from);
    StartRoutine(CoinFlight::Fly(
        &transform(), [fromRef] { return fromRef ? CoinFlight::ScreenCentre(*fromRef.get()) : glm::vec2(540, 960); }, uiCoin,
        [this] { Delay(0.5f, [this] { LeaveToTop(inGameController.get()); }); }));
}

void UILose::OpenAds() {
    if (leaving_ || adPending_) return;
    Global::PlayButtonClick();
    SetAdButtonsInteractable(false);
    // Set before the request because the answer may arrive inside ShowRewardedAd itself and clears
    // the flag again.
    adPending_ = true;
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    if (!sdk) {
        OnAdsClosed(false);
        return;
    }
    // An answer that comes after the panel is destroyed finds the Ref empty and does nothing.
    engine::Ref<UILose> self(this);
    askingForVideo_ = true;
    sdk->ShowRewardedAd([self](bool completed) {
        if (self) self->OnAdsClosed(completed);
    });
    askingForVideo_ = false;
}

void UILose::OnAdsClosed(bool completed) {
    adPending_ = false;
    if (leaving_) return;
    if (!completed) {
        SetAdButtonsInteractable(true);
        // Only an answer given during the request shows the message; a video closed early reports
        // later and just gets the buttons back.
        if (askingForVideo_) {
            engine::Transform* card = transform().Find("card");
            toast::Show(card ? card : &transform(), Tr(toast::kNoVideo));
        }
        return;
    }
    if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->AnalyticsLogEventDadPlayReward("level_continue");
    Rematch();
}

// Both advert paths end here. Unlike Continue, it calls RevertBattle on the controller before
// continuing.
void UILose::Rematch() {
    if (leaving_) return;
    leaving_ = true;
    if (inGameController) {
        inGameController->RevertBattle();
        inGameController->Continue();
    } else {
        engine::SceneManager::LoadScene("InGame");
    }
}

void UILose::ContinueMatch() {
    if (leaving_ || adPending_) return;
    Global::PlayButtonClick();
    if (buttonContinueMatch) buttonContinueMatch->interactable = false;
    if (buttonNoThanks2) buttonNoThanks2->interactable = false;
    ThirdPartySDK* sdk = engine::Services::Find<ThirdPartySDK>();
    if (!sdk) {
        Rematch();
        return;
    }
    // Blocks the other exits while the interstitial is up; the listener must clear it before
    // Rematch.
    adPending_ = true;
    sdk->InterstitialAdListen([this](int) {
        adPending_ = false;
        if (auto* sdk = engine::Services::Find<ThirdPartySDK>()) sdk->InterstitialAdListen(nullptr);
        Rematch();
    });
    sdk->ShowInterstitialDelay(1.0f);
}

// The mirror image of Claim, which copies the current position into PreviousSubLevel. With
// PreviousSubLevel 4 and a current value of 0, Claim leaves both at 0 and this leaves both at 4.
void UILose::BackToTop() {
    if (leaving_ || adPending_) return;
    leaving_ = true;
    Global::PlayButtonClick();
    // Undo the reset to the league's first battle: the player stays at the battle just lost.
    Data::CurrentSubLevel(Data::PreviousSubLevel);
    LeaveToTop(inGameController.get());
}

void UILose::Continue() {
    if (leaving_ || adPending_) return;
    leaving_ = true;
    Global::PlayButtonClick();
    if (inGameController) inGameController->Continue();
    else engine::SceneManager::LoadScene("InGame");
}

void UILose::Delay(float s, std::function<void()> action) { StartRoutine(DelayRoutine(s, std::move(action))); }

// The action is taken by value so that it lives in the coroutine's own frame across the wait; a
// reference could dangle by then.
engine::Routine UILose::DelayRoutine(float s, std::function<void()> action) {
    co_await engine::Wait(s);
    if (action) action();
}
