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
    engine::ui::Button* buttonAds = nullptr;            // video rematch (bonus stage: "RETRY")
    engine::ui::Button* buttonNext = nullptr;           // claim and leave
    engine::ui::Button* buttonContinue = nullptr;       // a fresh battle
    engine::ui::Button* buttonContinueMatch = nullptr;  // rematch after an interstitial
    engine::ui::Button* buttonNoThanks2 = nullptr;      // leave, keeping the battle just lost
    UICoinReward* uiCoinReward = nullptr;
    engine::GameObject* imageLose = nullptr;
    engine::GameObject* imageTimeOver = nullptr;
    std::string UIItemCoinPrefab = "Prefabs/UI/UIItemCoin";
    engine::Ref<InGameController> inGameController;  // the battle being closed
    UICoin* uiCoin = nullptr;

    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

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
};
