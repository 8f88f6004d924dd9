// The league reward panel: chests opened with keys for random coins, more keys by video.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include <string>
#include <vector>

class UIChest;
class UICoin;

class UIReward : public engine::Component {
public:
    std::string UICoinRewardPrefab = "Prefabs/UI/UICoinReward";
    std::string UIItemCoinPrefab = "Prefabs/UI/UIItemCoin";
    engine::Ref<engine::GameObject> textChooseReward;
    engine::Ref<engine::ui::Button> buttonAds;
    engine::Ref<engine::ui::Button> buttonNoThanks;
    engine::Ref<engine::ui::Button> buttonContinue;
    engine::Ref<engine::ui::Text> textKeys;  // keys in hand, beside the prompt
    engine::Ref<UICoin> uiCoin;
    int maxNumRewards = 0;
    int numRewards = 0;
    int playedAd = 0;

    static inline engine::Ref<engine::GameObject> uiReward;
    static inline const std::string kTemplate = "Prefabs/UI/UIReward";

    // The panel under parent (default: the world-space canvas), reactivated when it exists.
    static engine::GameObject* Create(engine::Transform* parent = nullptr);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    bool OpenChest(UIChest* uiChest);
    void OpenAds();
    void OnAdsClosed(bool completed);
    void Continue();
    void UpdateUI();
    // Chests announce themselves when they are created.
    void RegisterChest() { maxNumRewards += 1; }

private:
    engine::Routine StartUp();
    bool continued_ = false;
    bool adPending_ = false;
    bool askingForVideo_ = false;
    std::vector<engine::Ref<engine::GameObject>> hiddenBehind_;  // what the panel hides while it is up  // inside ShowRewardedAd: a callback now means no video was there
};

class UIChest : public engine::Component {
public:
    engine::Ref<UIReward> uiReward;
    engine::Ref<engine::GameObject> uiCoinRewardPosition;
    engine::Ref<engine::GameObject> uiItemCoinPositionMin;
    engine::Ref<engine::GameObject> uiItemCoinPositionMax;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::GameObject> BoxModel;  // the chest picture; its "Open" trigger plays the lid
    bool opened = false;
    int coins = 0;  // what this chest paid

    void Start() override;
    void Update() override;
    void OpenChest();
};
