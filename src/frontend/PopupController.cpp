// Announcement order: challenge stage released, daily mission cleared, new mission day, skin affordable.
#include "frontend/PopupController.h"
#include "frontend/TopSceneController.h"
#include "platform/core/Log.h"
#include "frontend/MenuFeatures.h"
#include "platform/core/Services.h"
#include "progression/LastLeaguePopup.h"
#include "state/Data.h"
#include "state/DataConfig.h"

namespace {
// A popup whose feature has not plugged in is never due.
template <class Popup> bool Due() {
    const Popup* p = engine::Services::Find<Popup>();
    return p && p->Due();
}
template <class Popup> void Open() {
    if (auto* p = engine::Services::Find<Popup>()) p->Open();
}
}  // namespace

void PopupController::OnEnable() {
    // Both references must be set before enabling, or nothing is subscribed until the next enable.
    // A nonzero id means a handler is already in place, so a second one is never added.
    if (topSceneController && lastLeaguePopup && !lastLeagueSubscription_) {
        // The handler captures this reference instead of the component, and tests it when the
        // event fires because the popup may be gone by then.
        engine::Ref<LastLeaguePopup> popup(lastLeaguePopup);
        subscribedTo_ = topSceneController;
        lastLeagueSubscription_ = topSceneController->OnLastLeagueFinish.Add([popup] {
            if (popup) popup->Open();
        });
    }
}

void PopupController::OnDisable() {
    if (TopSceneController* c = subscribedTo_.get(); c && lastLeagueSubscription_) c->OnLastLeagueFinish.Remove(lastLeagueSubscription_);
    // Zero lets the next OnEnable subscribe again.
    lastLeagueSubscription_ = 0;
}

void PopupController::Start() { StartRoutine(StartUp()); }

engine::Routine PopupController::StartUp() {
    // Services are looked up only after this wait, so a popup bound up to the first fixed step
    // still counts.
    co_await engine::NextFixedStep();
    CallPopup();
}

bool PopupController::IsChallengeStageDue() const {
    return Quorvane::DataConfig::Get_EnableChallengeStage() && Quorvane::DataConfig::Get_EnableChallengeStagePopup() &&
           Due<ChallengeStageReleasedPopup>();
}

bool PopupController::IsClearDailyMissionDue() const {
    if (Data::IsChampion() || !Quorvane::DataConfig::Get_EnableDailyMission() || !Quorvane::DataConfig::Get_EnableDailyMissionPopup())
        return false;
    return Due<DailyMissionClearedPopup>();
}

bool PopupController::IsNextDayDailyMissionDue() const {
    if (Data::IsChampion() || !Quorvane::DataConfig::Get_EnableDailyMission() || !Quorvane::DataConfig::Get_EnableDailyMissionPopup())
        return false;
    // With the checked day at 2 and the mission day at 3 the popup may be due; once CallPopup has
    // stored 3, 3 < 3 keeps it quiet until the day advances.
    return Data::CheckDailyMissionDay() < Data::DailyMissionDay() && Due<DailyMissionNewDayPopup>();
}

bool PopupController::IsCanBuySkinDue() const {
    if (Data::IsChampion() || !Quorvane::DataConfig::Get_EnableStorePopup()) return false;
    return Due<SkinAffordablePopup>();
}

// The else-if chain opens one popup per call. Those further down keep their stored state, so a new
// day hidden behind a cleared mission can still be announced by a later call.
std::string PopupController::CallPopup() {
    std::string opened;
    if (IsChallengeStageDue()) {
        Open<ChallengeStageReleasedPopup>();
        // Advanced after Open, so the popup still reads the old number while opening.
        Data::ReleasedChallengeStageNo(Data::ReleasedChallengeStageNo() + 1);
        opened = "challengeStage";
    } else if (IsClearDailyMissionDue()) {
        // Nothing is recorded here, so a repeat depends on the popup's own Due().
        Open<DailyMissionClearedPopup>();
        opened = "dailyMissionCleared";
    } else if (IsNextDayDailyMissionDue()) {
        Open<DailyMissionNewDayPopup>();
        Data::CheckDailyMissionDay(Data::DailyMissionDay());
        opened = "dailyMissionNewDay";
    } else if (IsCanBuySkinDue()) {
        Open<SkinAffordablePopup>();
        opened = "skinAffordable";
    }
    if (!opened.empty()) engine::EventLog::Emit("popup", {{"name", opened}});
    return opened;
}
