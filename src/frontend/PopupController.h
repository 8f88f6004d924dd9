// The announcement popups of the menu: at most one per visit, the first due in a fixed order; the last-league popup.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

class LastLeaguePopup;
class TopSceneController;

class PopupController : public engine::Component {
public:
    engine::Ref<TopSceneController> topSceneController;
    engine::Ref<LastLeaguePopup> lastLeaguePopup;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Opens the first popup whose condition holds; returns its name ("" when none was due).
    std::string CallPopup();

    bool IsChallengeStageDue() const;
    bool IsClearDailyMissionDue() const;
    bool IsNextDayDailyMissionDue() const;
    bool IsCanBuySkinDue() const;

private:
    engine::Routine StartUp();
    int lastLeagueSubscription_ = 0;
    engine::Ref<TopSceneController> subscribedTo_;  // scene teardown order is not ours to choose
};
