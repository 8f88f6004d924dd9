// The menu scene's conductor and the end-of-league sequence: chests, VIP offer, bonus offer, next league.
#include "frontend/TopSceneController.h"
#include "common/GamePlayModeController.h"
#include "common/Global.h"
#include "common/LevelController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "frontend/MenuFeatures.h"
#include "progression/UIReward.h"
#include "platform/core/Services.h"
#include "services/ThirdPartySDK.h"
#include "state/Config.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "state/TextParse.h"
#include "tops/DrawLine.h"
#include "tops/DrawLinePanel.h"

// Runs the menu scene from entry to the start of a battle, and decides what follows a won league.
// Awake registers the component under two service interfaces, which OnDestroy takes back, and
// leaves for the loading scene when the SDK service is absent. TournamentMoveCompleted takes at
// most one step a call, so the sequence moves on by being called again. The Data::CanCheckShow
// flags carry its state between those calls.
void TopSceneController::Awake() {
    if (!engine::Services::Find<ThirdPartySDK>()) {
        redirected_ = true;
        engine::SceneManager::LoadScene("LoadingScene");
        return;
    }
    engine::Services::Bind<LeagueEndSequence>(this);
    engine::Services::Bind<ClearLinesButton>(this);
    Data::AdStartStage = ParseAdStartStage(Quorvane::DataConfig::Get_Quorvane_AdStartStage(), Data::AdStartStage);
    Data::randomMapStage.reset();  // a new visit draws its own arena
}

void TopSceneController::Start() {
    // Guards against Start still running after Awake has asked for the loading scene; the battle
    // state in Data then stays as it was.
    if (redirected_) return;
    if (engine::SceneManager::ActiveSceneName() != "MakingVideoScene") Data::WingPoints.reset();
    Data::IsVipChallengerAccepted = false;
    Data::IsBonusStageAccepted = false;
    if (auto* mode = engine::Services::Find<GamePlayModeController>()) mode->gamePlayMode = GamePlayMode::NORMAL;
}

void TopSceneController::OnDestroy() {
    engine::Services::Unbind<LeagueEndSequence>(this);
    engine::Services::Unbind<ClearLinesButton>(this);
}

// "12-3" gives {12, 3}. Without a dash, "12" gives {12, previous[1]}, because substr up to npos
// takes the whole text and the second slot is left alone.
std::array<int, 2> TopSceneController::ParseAdStartStage(const std::string& text, std::array<int, 2> previous) {
    std::array<int, 2> out = previous;
    size_t dash = text.find('-');
    auto parse = [](const std::string& part) {
        auto v = TextParse::Int(part);
        return v ? *v : 0;
    };
    out[0] = parse(text.substr(0, dash));
    if (dash != std::string::npos) out[1] = parse(text.substr(dash + 1));
    return out;
}

void TopSceneController::SpendBrushUse() {
    if (Quorvane::DataConfig::Get_Quorvane_BrushUsagesCount() <= 0) return;
    // Nothing is spent without a drawn wing, with a special blade or with the Normal brush, which
    // has no uses to count.
    if (!Data::WingPoints || Data::IsSpecialBlade || Data::CurrentBrushName() == "Normal") return;
    ::Brush_Data brushes = Data::Brush_Data();
    for (auto& b : brushes.brushData) {
        if (b.name != Data::CurrentBrushName()) continue;
        // This lowers the count in a local copy, so it is lost unless the setter below writes the
        // whole table back.
        b.num -= 1;
        Data::Brush_Data(brushes);
        return;
    }
}

void TopSceneController::StartGame() {
    if (starting_) return;  // a second tap during the scene switch must not spend a brush twice
    starting_ = true;
    Global::PlayButtonClick();
    SpendBrushUse();
    if (auto* mode = engine::Services::Find<GamePlayModeController>()) mode->gamePlayMode = GamePlayMode::NORMAL;
    engine::SceneManager::LoadScene("InGame");
}

void TopSceneController::SpecialBlade() {
    if (ButtonClearLines) ButtonClearLines->gameObject().SetActive(false);
    if (drawLine) drawLine->gameObject().SetActive(false);
    if (ButtonBrush) ButtonBrush->gameObject().SetActive(false);
    if (forceSwitchButton.HasListeners()) forceSwitchButton();
}

void TopSceneController::SetActiveButtonClearLines(bool active) {
    if (ButtonClearLines) ButtonClearLines->gameObject().SetActive(active);
}

bool TopSceneController::BrushButtonShown() const {
    if (ButtonBrush) return ButtonBrush->gameObject().activeInHierarchy();
    return drawLine && drawLine->gameObject().activeInHierarchy();
}

void TopSceneController::Update() {
    // Polled each frame, so whatever shows or hides the brush button or the drawing panel need not
    // report it here.
    DrawLinePanel::SyncMenuButtons(ButtonClearLines.get(), ButtonAutoDrawing.get(), BrushButtonShown());
}

void TopSceneController::TournamentMoveCompleted() {
    if (!Data::IsChampion()) return;
    int league = Data::CurrentLevel() + 1;  // the league just won, 1-based
    auto step = [this](const char* name) {
        lastStep = name;
        engine::EventLog::Emit("league_sequence", {{"step", name}});
    };
    if (Data::NumRewards() > 0) {
        step("reward");
        UIReward::Create(uiCanvasScreenSpace);
        // Arms both offer checks, so that a later call, with no rewards left, considers the
        // offers.
        Data::CanCheckShowVipChallenger = true;
        Data::CanCheckShowBonusStage = true;
        return;
    }
    if (Data::CanCheckShowVipChallenger) {
        // Cleared before the tests below, so an offer that is not due is not looked at again on
        // the next call.
        Data::CanCheckShowVipChallenger = false;
        int interval = Quorvane::DataConfig::Get_Quorvane_VipChallengerInterval();
        // Without a store that still has a challenger skin to win, the offer is not due.
        const ChallengerSkinStock* stock = engine::Services::Find<ChallengerSkinStock>();
        bool skinLeft = stock && stock->SkinLeft();
        // With an interval of 3 the offer falls on leagues 3, 6 and 9. The interval is tested
        // first because a remainder by zero is undefined.
        if (interval > 0 && league % interval == 0 && skinLeft && engine::Templates::Exists(VipChallengerGroupPrefab)) {
            step("vip_challenger");
            engine::Instantiate(VipChallengerGroupPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            return;
        }
    }
    // Multiples count from league 0, not from the start stage: start 4 with interval 3 first gives
    // league 6. When the VIP offer falls on the same league it returns earlier, and this flag
    // stays set for the next call.
    if (Data::CanCheckShowBonusStage && league >= Quorvane::DataConfig::Get_Quorvane_BonusStage_StartStage()) {
        Data::CanCheckShowBonusStage = false;
        int interval = Quorvane::DataConfig::Get_Quorvane_BonusStage_Interval();
        if (interval > 0 && league % interval == 0 && engine::Templates::Exists(BonusStageGroupPrefab)) {
            step("bonus_stage");
            engine::Instantiate(BonusStageGroupPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            return;
        }
    }
    // With a maxLevel of 10 and no infinite league, winning league 10 falls through to the last
    // step; any other league moves on.
    if (league != Quorvane::Config::maxLevel || Quorvane::DataConfig::Get_Quorvane_Enable_InfiniteLeague()) {
        step("next_league");
        LevelController::NextLevel(true);
        return;
    }
    step("last_league");
    OnLastLeagueFinish();
}
