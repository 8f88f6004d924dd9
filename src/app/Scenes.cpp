// Registers every scene by name and the templates they instantiate.
#include "app/App.h"
#include "battle/ArenaTemplates.h"
#include "battle/BattleScenes.h"
#include "battle/UIResult.h"
#include "frontend/AppReview.h"
#include "frontend/Scenes.h"
#include "frontend/BonusStageOffer.h"
#include "frontend/VipChallengerOffer.h"
#include "modes/ModeScenes.h"
#include "progression/GoalPanels.h"
#include "progression/ResultPanels.h"
#include "tops/HitSparkTemplates.h"
#include "tops/Layers.h"
#include "tops/TopTemplates.h"
#include "ui/UiTemplates.h"

namespace app {

void RegisterScenes() {
    Layers::Configure();
    RegisterArenaTemplates();
    RegisterHitSparkTemplates();
    TopTemplates::RegisterAll();
    RegisterResultPanels();  // the full panels win over the host's plain ones
    RegisterGoalPanels();
    RegisterVipChallengerOffer();
    RegisterBonusStageOffer();
    UIResult::RegisterMinimalPanels();
    RegisterUiTemplates();
    AppReview::RegisterTemplate();
    frontend::RegisterLoadingScene();
    frontend::RegisterTopScene();
    battle::RegisterInGameScene();
    modes::RegisterEndlessModeScene();
    modes::RegisterBonusStage();
}

}  // namespace app
