// League moves through the progress store's setters, so their wrap and clamp rules always apply.
#include "common/LevelController.h"
#include "platform/core/SceneManager.h"
#include "state/Config.h"
#include "state/Data.h"
#include "state/MissionCounters.h"
#include "state/DataConfig.h"

namespace {

// Moves that change the position write it into Data first and then end in Finish, so a scene
// loaded here starts from the new position. League moves share StartLeagueAt, while battle moves
// step Data::CurrentSubLevel. Passing false updates the data and leaves the current scene running.
void Finish(bool loadScene) {
    if (loadScene) engine::SceneManager::LoadScene(LevelController::topScene);
}

void StartLeagueAt(int level) {
    Data::CurrentLevel(level);
    Data::PreviousSubLevel = 0;
    Data::CurrentSubLevel(0);
    Data::IsNewGame(true);
}

}  // namespace

void LevelController::ToLevel(int level, bool loadScene) {
    if (level < 0) level = 0;
    // Levels count from 0, so with a maxLevel of 10 a request for 12 becomes 9. With the infinite
    // league enabled this upper limit is not applied.
    if (level >= Quorvane::Config::maxLevel && !Quorvane::DataConfig::Get_Quorvane_Enable_InfiniteLeague())
        level = Quorvane::Config::maxLevel - 1;
    StartLeagueAt(level);
    Finish(loadScene);
}

void LevelController::NextLevel(bool loadScene) {
    StartLeagueAt(Data::CurrentLevel() + 1);
    Finish(loadScene);
}

void LevelController::PreviousLevel(bool loadScene) {
    StartLeagueAt(Data::CurrentLevel() - 1);
    Finish(loadScene);
}

void LevelController::NextSubLevel(bool loadScene) {
    if (Data::IsChallengeStage || Data::IsVipChallengerAccepted) return;
    // Tested before the advance below, because the question is about the battle just played and
    // CurrentSubLevel is about to move past it.
    if (Data::IsFinalGame()) {
        Data::NumRewards(Quorvane::Config::numReward);
        Data::MaxNumRewards(Quorvane::Config::maxNumReward);
        Data::CanCheckShowVipChallenger = true;
        Data::CanCheckShowBonusStage = true;
        MissionCounters::CountLeagueClear();
    }
    Data::CurrentSubLevel(Data::CurrentSubLevel() + 1);
    Data::IsNewGame(true);
    Finish(loadScene);
}

void LevelController::PreviousSubLevel(bool loadScene) {
    Data::CurrentSubLevel(Data::CurrentSubLevel() - 1);
    Data::IsNewGame(true);
    Finish(loadScene);
}

void LevelController::RestartLeague(bool loadScene) {
    if (!Data::IsChallengeStage && !Data::IsVipChallengerAccepted && !Data::IsBonusStageAccepted)
        Data::CurrentSubLevel(0);
    Data::IsNewGame(true);
    Finish(loadScene);
}

void LevelController::RestartLevel() { Finish(true); }

void LevelController::ResetData() {
    Data::Clear();
    Finish(true);
}
