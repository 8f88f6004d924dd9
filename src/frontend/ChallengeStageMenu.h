// The menu's challenge stages: the switch on the right rail, the horizontal list of stage cells, the release popup and badge.
#pragma once
#include "frontend/MenuFeatures.h"
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "state/ChallengeStageTables.h"
#include "state/Records.h"
#include <vector>

namespace engine::ui { class Button; class CanvasGroup; class Image; class RectTransform; class ScrollRect; class Text; }
class ButtonEndlessMode;
class ChallengeStageController;
class LevelTable;

// One stage's cell: not released, released but locked (a price), or unlocked with its best time and play buttons.
class ChallengeStageSelect : public engine::Component {
public:
    struct InitialReward {
        engine::Ref<engine::ui::RectTransform> rewardIcon;  // the skin
        engine::Ref<engine::ui::Image> coinImage;
        engine::Ref<engine::ui::Image> rewardOverlay;
        engine::Ref<engine::ui::Image> coinBG;              // highlighted for a first-clear amount
        engine::Ref<engine::ui::Text> coinText;
        engine::Ref<engine::ui::Image> coinOverlay;
        engine::Ref<engine::ui::Text> andText;
        engine::Ref<engine::ui::Image> andTextOverlay;
        engine::Ref<engine::ui::Text> getText;
        void ShowInitialReward(bool isReleased, const ChallengeStageLevelData::ChallengeLevelData& data,
                               const ChallengeScore::ChallengeStageScore* score);
    };

    engine::Ref<engine::GameObject> unReleaseView, lockView, unlockView;
    engine::Ref<engine::ui::Text> title, bestScore, releaseMessage, unlockPriceText;
    engine::Ref<engine::ui::Text> bestScoreUnit;  // "sec", shown with a best time
    engine::Ref<engine::ui::Button> playButton, rewardPlayButton, unlockButton;
    InitialReward initialReward;
    engine::Ref<ChallengeStageController> controller;

    ChallengeStageLevelData::ChallengeLevelData levelData;
    int stageNo = 0;
    ChallengeStageReleaseData::ReleasedDetail releasedDetail;
    bool isRelease = false;
    ChallengeScore::ChallengeStageScore currentScore;

    void Initialize(int challengeNo, const ChallengeStageLevelData::ChallengeLevelData& data, const ChallengeStageReleaseData* release);
    void SwitchView();
    void SwitchPlayButton();
    void Play();
    void RewardToPlay();
    void Unlock();
    void Start() override;
    void Update() override;

private:
    int currentCoin_ = -1;
    bool asking_ = false;
};

class ChallengeStageController : public engine::Component, public ChallengeStageReleasedPopup {
public:
    struct ChallengeMenuButton {
        engine::Ref<engine::ui::CanvasGroup> defaultCanvasGroup;
        engine::Ref<engine::ui::Button> defaultButton;  // "buttonChallengeMenu": opens the list
        engine::Ref<engine::ui::CanvasGroup> backCanvasGroup;
        engine::Ref<engine::ui::Button> backButton;     // "buttonChallengeBack": back to the league
    };

    engine::Ref<engine::ui::CanvasGroup> canvasGroup;  // the whole challenge UI
    ChallengeMenuButton menuButton;
    engine::Ref<engine::GameObject> batchIcon;
    engine::Ref<engine::ui::CanvasGroup> challengeList;
    engine::Ref<engine::ui::CanvasGroup> popup;
    engine::Ref<engine::ui::Text> popupMessage;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::Text> challengeTitle;  // the menu's label in challenge mode
    LevelTable* levelTable = nullptr;
    engine::Ref<ButtonEndlessMode> endlessEntry;  // whose own popups go first
    float scrollToDuration = 0.25f;
    std::vector<engine::Ref<ChallengeStageSelect>> challengeContents;

    // Raised when challenge mode is entered or left.
    engine::Event<> OnSwitchChallengeGame;

    void Initialize(bool enabled);
    void CheckBatch();
    void UpdateScore();
    void CallChallengeStageList();
    void CloseChallengeStageList();
    void BackToNormalGame();
    void EnableChallengeStage();
    void CallPopup();
    void ClosePopup();
    void PopupPlay();
    void UpdateLabel();
    void SwitchMenuButton();
    void ScrollToTarget(int index);
    // Rebuilds the cells from the active tables.
    void InitializeContents();

    const ChallengeStageLevelData* Levels() const;
    const ChallengeStageReleaseData* Releases() const;

    // ChallengeStageReleasedPopup: the next stage to announce is released.
    bool Due() const override;
    void Open() override { CallPopup(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The switch on the right rail, the list and the popup on the overlay.
    static ChallengeStageController* Build(engine::Transform* canvas, engine::Transform* overlay, LevelTable* table);

private:
    engine::Routine ScrollTo(float target);
    int enableSubscription_ = 0;
    int tableSubscription_ = 0;
};
