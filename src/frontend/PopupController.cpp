// Announcement order: challenge stage released, daily mission cleared, new mission day, skin affordable.
#include "frontend/PopupController.h"
#include "frontend/TopSceneController.h"
#include "platform/core/Log.h"
#include "progression/FeatureHooks.h"
#include "progression/LastLeaguePopup.h"
#include "state/Data.h"
#include "state/DataConfig.h"

namespace {
// A popup whose feature has not plugged in is never due.
bool Due(const FeatureHooks::Popup& p) { return p.due && p.open && p.due(); }
}  // namespace

void PopupController::OnEnable() {
    if (topSceneController && lastLeaguePopup && !lastLeagueSubscription_) {
        engine::Ref<LastLeaguePopup> popup(lastLeaguePopup);
        subscribedTo_ = topSceneController;
        lastLeagueSubscription_ = topSceneController->OnLastLeagueFinish.Add([popup] {
            if (popup) popup->Open();
        });
    }
}

void PopupController::OnDisable() {
    if (TopSceneController* c = subscribedTo_.get(); c && lastLeagueSubscription_) c->OnLastLeagueFinish.Remove(lastLeagueSubscription_);
    lastLeagueSubscription_ = 0;
}

void PopupController::Start() { StartRoutine(StartUp()); }

engine::Routine PopupController::StartUp() {
    co_await engine::NextFixedStep();
    CallPopup();
}

bool PopupController::_IsChallengeStage() const {
    return Quorvane::DataConfig::Get_EnableChallengeStage() && Quorvane::DataConfig::Get_EnableChallengeStagePopup() &&
           Due(FeatureHooks::challengeStageReleased);
}

bool PopupController::_IsClearDailyMission() const {
    if (Data::IsChampion() || !Quorvane::DataConfig::Get_EnableDailyMission() || !Quorvane::DataConfig::Get_EnableDailyMissionPopup())
        return false;
    return Due(FeatureHooks::dailyMissionCleared);
}

bool PopupController::_IsNextDayDailyMission() const {
    if (Data::IsChampion() || !Quorvane::DataConfig::Get_EnableDailyMission() || !Quorvane::DataConfig::Get_EnableDailyMissionPopup())
        return false;
    return Data::CheckDailyMissionDay() < Data::DailyMissionDay() && Due(FeatureHooks::dailyMissionNewDay);
}

bool PopupController::_IsCanBuySkin() const {
    if (Data::IsChampion() || !Quorvane::DataConfig::Get_EnableStorePopup()) return false;
    return Due(FeatureHooks::skinAffordable);
}

std::string PopupController::CallPopup() {
    std::string opened;
    if (_IsChallengeStage()) {
        FeatureHooks::challengeStageReleased.open();
        Data::ReleasedChallengeStageNo(Data::ReleasedChallengeStageNo() + 1);
        opened = "challengeStage";
    } else if (_IsClearDailyMission()) {
        FeatureHooks::dailyMissionCleared.open();
        opened = "dailyMissionCleared";
    } else if (_IsNextDayDailyMission()) {
        FeatureHooks::dailyMissionNewDay.open();
        Data::CheckDailyMissionDay(Data::DailyMissionDay());
        opened = "dailyMissionNewDay";
    } else if (_IsCanBuySkin()) {
        FeatureHooks::skinAffordable.open();
        opened = "skinAffordable";
    }
    if (!opened.empty()) engine::EventLog::Emit("popup", {{"name", opened}});
    return opened;
}
