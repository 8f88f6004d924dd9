// The daily-mission panel of the menu: the mission button with its badge, the list with claim and refresh buttons, the two popups.
#pragma once
#include "frontend/MenuFeatures.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "progression/DailyMissionSet.h"
#include <array>
#include <memory>

// One mission row of the list.
class DailyMissionDetail : public engine::Component {
public:
    engine::Ref<engine::ui::Text> missionText, coinText, progressText;
    engine::Ref<engine::ui::Image> missionProgress;  // the bar's fill
    engine::Ref<engine::GameObject> completeIcon, coinIcon;
    engine::Ref<engine::ui::RectTransform> rewardIcon;  // the skin reward's icon
    engine::Ref<engine::ui::Button> button;             // claims a cleared mission

    void Initialize(const DailyMissionSet::Row& row);
};

class DailyMission : public engine::Component {
public:
    enum class PopupType { ClearMission = 0, UpdateMission = 1 };

    engine::Ref<engine::GameObject> dailyMissionGroup;  // the menu button and its badge
    engine::Ref<engine::ui::CanvasGroup> missionsGroup; // the list
    engine::Ref<engine::ui::CanvasGroup> popup;
    engine::Ref<engine::ui::Button> popupBackground, popupButton;
    engine::Ref<engine::ui::Text> popupMessage, popupMessageCastShadow, limitText, batchText;
    engine::Ref<engine::GameObject> batch;  // the badge
    engine::Ref<engine::ui::Button> openMission, closeMission, refreshMission;
    engine::Ref<engine::ui::Text> noMissionsText;
    std::array<engine::Ref<DailyMissionDetail>, DailyMissionSet::kRows> dailyMissionDetails{};

    bool enableDailyMission = false;
    int currentChangeSkinCount = 0, currentClearMissionCount = 0, currentUpgradeCount = 0;
    int badgeCount = -1;
    bool currentEnableTaskBadge = false;

    // The button on the menu's left rail, the list and the popup on the overlay.
    static DailyMission* Build(engine::Transform* canvas, engine::Transform* overlay);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OpenMissions();
    void CloseMissions();
    void RewardToRefreshMission();
    void RefreshMissions(bool incrementDay);
    void DetailInitialize();
    void OpenPopup(PopupType type);
    void ClosePopup();
    void GetReward(int index);

private:
    void UpdateBadge();
    void UpdateLimitText();
    static void Fade(engine::ui::CanvasGroup* group, bool shown);
    std::unique_ptr<DailyMissionSet> set_;
    std::string refusedLimit_;  // the limit whose refresh found nothing to draw; not retried every frame
    bool refreshing_ = false;
    bool adPending_ = false;
    int tableChanged_ = 0;  // the listener on the table parameter

    struct ClearedPopup : DailyMissionClearedPopup {
        DailyMission* owner = nullptr;
        bool Due() const override;
        void Open() override;
    } clearedPopup_;
    struct NewDayPopup : DailyMissionNewDayPopup {
        DailyMission* owner = nullptr;
        bool Due() const override { return owner && owner->enableDailyMission; }
        void Open() override;
    } newDayPopup_;
};
