// The win panel: pays Data::CoinWin, runs the multiplier roulette and offers a video for the multiplied payout.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Controls.h"
#include <array>
#include <functional>
#include <string>

class InGameController;
class UICoin;
class UICoinReward;

class UIWin : public engine::Component {
public:
    static inline UIWin* instance = nullptr;

    engine::Ref<engine::ui::Button> buttonAds;    // video for the multiplied reward
    engine::Ref<engine::ui::Button> buttonNext;   // the plain reward
    engine::Ref<engine::ui::Button> buttonClaim;  // the multiplied reward, after a completed video
    engine::Ref<UICoinReward> uiCoinReward;
    std::string UIItemCoinPrefab = "Prefabs/UI/UIItemCoin";
    std::string TopVipRewardPrefab = "Prefabs/UI/TopVipReward";
    std::array<engine::ui::Text*, 2> numRewardLabel{};  // first digit, second digit
    engine::Ref<engine::ui::Image> iconCoin;
    engine::Ref<engine::ui::Text> iconMultiple;
    engine::Ref<engine::GameObject> multiplierGroup;
    engine::Ref<InGameController> inGameController;  // the battle being closed
    engine::Ref<UICoin> uiCoin;
    int rewardMultiple = 3;
    bool stopCountdown = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Claim(bool ads);
    void OpenAds();
    void OnAdsClosed(bool completed);
    engine::Transform* ToastParent();
    void ShowInterstitialAd();
    void InterstitialAdEvent(int state);
    void ShowUIResult();
    void ShowCoinReward();
    void ShowTopVipReward();
    void ShowNumReward(int value);
    void Delay(float s, std::function<void()> action);

    // What Claim paid (0 until then); a panel pays once.
    int paidCoins() const { return paid_; }
    bool claimed() const { return claimed_; }

private:
    engine::Routine Roulette();
    engine::Routine DelayRoutine(float s, std::function<void()> action);
    void SetButtonsInteractable(bool on);
    bool adRewarded_ = false;
    bool adPending_ = false;
    bool askingForVideo_ = false;  // inside ShowRewardedAd: a callback now means no video was there
    bool claimed_ = false;
    int paid_ = 0;
};
