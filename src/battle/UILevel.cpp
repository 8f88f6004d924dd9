// Level label texts.
#include "battle/UILevel.h"
#include "common/GamePlayModeController.h"
#include "battle/InGameController.h"
#include "platform/ui/Graphics.h"
#include "state/Data.h"
#include "state/Localization.h"

// Chooses the text key for the level label and writes the result into TextLevel. The cases are
// ranked: endless beats challenge, challenge beats bonus stage, and a plain league is what
// remains. currentLevel is 0-based, so 0 is shown as 1, while the challenge and endless numbers go
// in unchanged. Start may hide this label in favour of a sibling, and still fills in the text
// afterwards.
std::string UILevel::LevelText(bool challenge, int challengeLevel, bool bonusStage, int currentLevel, bool endless,
                               int endlessBattle) {
    if (endless) return Tr("battle.endless", endlessBattle);
    if (challenge) return Tr(challegeStartName, challengeLevel);
    if (bonusStage) return Tr("battle.bonusStage");
    return Tr(startName, currentLevel + 1);
}

void UILevel::SetTextLevel() {
    bool endless = engine::Services::Find<InGameController>() &&
                   GamePlayModeController::Current() == GamePlayMode::ENDLESS;
    std::string text = LevelText(Data::IsChallengeStage, Data::CurrentChallengeLevel, Data::IsBonusStageAccepted,
                                 Data::CurrentLevel(), endless, Data::CurrentLevelEndlessMode);
    if (TextLevel) TextLevel->text = text;
}

void UILevel::Start() {
    // The menu's store hides this label while it is open; that wiring comes with the store.
    if (Data::IsVipChallengerAccepted && transform().parent()) {
        if (engine::Transform* vip = transform().parent()->Find("UITextLevelChallenger")) {
            vip->gameObject().SetActive(true);
            gameObject().SetActive(false);
        }
    }
    SetTextLevel();
}
