// The loss panel: the rematch offer (video or interstitial), retry, leave; pays only a timed-out bonus stage.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Controls.h"
#include <functional>
#include <string>

class InGameController;
class UICoin;
class UICoinReward;

class UILose : public engine::Component {
public:
    engine::Ref<engine::ui::Button> buttonAds;            // video rematch (bonus stage: "RETRY")
    engine::Ref<engine::ui::Button> buttonNext;           // claim and leave
    engine::Ref<engine::ui::Button> buttonContinue;       // a fresh battle
    engine::Ref<engine::ui::Button> buttonContinueMatch;  // rematch after an interstitial
    engine::Ref<engine::ui::Button> buttonNoThanks2;      // leave, keeping the battle just lost
    engine::Ref<UICoinReward> uiCoinReward;
    engine::Ref<engine::GameObject> imageLose;
    engine::Ref<engine::GameObject> imageTimeOver;
    std::string UIItemCoinPrefab = "Prefabs/UI/UIItemCoin";
    engine::Ref<InGameController> inGameController;  // the battle being closed
    engine::Ref<UICoin> uiCoin;

    void Start() override;
    void OnDestroy() override;

    void Claim();
    void Continue();
    void ContinueMatch();
    void BackToTop();
    void OpenAds();
    void OnAdsClosed(bool completed);
    void InterstitialAdEvent(int state);
    void ReturnTo1stBattle();
    void Delay(float s, std::function<void()> action);

    // Set once the panel has chosen where the player goes; later taps do nothing.
    bool leaving() const { return leaving_; }

private:
    bool TimeOverPays() const;
    void SetAdButtonsInteractable(bool on);
    void Rematch();
    engine::Routine DelayRoutine(float s, std::function<void()> action);
    bool leaving_ = false;
    bool adPending_ = false;
    bool askingForVideo_ = false;  // inside ShowRewardedAd: a callback now means no video was there
};
