// The endless round: spawns, win and loss checks each frame, bosses with their warning, breaks, the run's pay.
#include "modes/EndlessBattle.h"
#include "battle/BattleScenes.h"
#include "battle/CameraMovement.h"
#include "battle/InGameController.h"
#include "battle/UICanvasInGame.h"
#include "common/GameObjectManager.h"
#include "modes/DummyRanking.h"
#include "modes/UIEndlessController.h"
#include "platform/core/Log.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/ui/Factory.h"
#include "services/ThirdPartySDK.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/BotMovement.h"
#include "tops/PlayerMovement.h"
#include <algorithm>

using engine::GameObject;
using engine::Services;
using cfg = Quorvane::DataConfig;

namespace {
// Runs an endless round as a small state machine that UpdateRound steps from Init through Ready to
// Game, with BreakTime after a boss or wave and Finish after a loss. The bot manager marks fallen
// bots first, then the checks here turn those marks into wins, spawns and breaks. SINGLE mode
// fights one bot at a time and chains battles through NextSingleAfter, while MULTI drops a wave in
// on a timer. Waits run as routines beside the frame updates, so they test completed_ when they
// resume. The battle number lives in Data and outlasts the scene, which lets a run go on after a
// reload.
bool Multi() { return cfg::Get_Quorvane_EndlessMode_AppearancePattern() == 2; }
// A negative setting counts as 0 seconds, so the warning's wait is never negative.
float DangerSeconds() { return static_cast<float>(std::max(0, cfg::Get_Quorvane_EndlessMode_DangerDisplayDuration())); }
ThirdPartySDK* Sdk() { return Services::Find<ThirdPartySDK>(); }
}  // namespace

// Bound under two types: as EndlessRound for callers that know only the interface, and as
// EndlessBattle for Current(). OnDestroy has to undo both.
void EndlessBattle::Awake() { Services::Bind<EndlessRound>(this); Services::Bind(this); }

// Also drops the ad listener, whose callback was made for this round and would otherwise stay
// registered after it.
void EndlessBattle::OnDestroy() {
    Services::Unbind<EndlessRound>(this);
    Services::Unbind(this);
    if (auto* sdk = Sdk()) sdk->InterstitialAdListen(nullptr);
}

EndlessBattle* EndlessBattle::Current() { return Services::Find<EndlessBattle>(); }

InGameController* EndlessBattle::Controller() const { return Services::Find<InGameController>(); }

void EndlessBattle::SetState(StatesEndless s) { state_ = s; }

// Resets the wave's counters, reads the settings and drops in the first bot. The counters must be
// zero before SpawnAndPlace, which raises spawnedThisWave_ from the list's size, and ManualInit
// must come before it too, because the drop height and the SINGLE or MULTI handling are set there.
void EndlessBattle::SetupActors() {
    endlessModeBotManager.ResetBots();
    preLoseEnemiesCount_ = 0;
    spawnTimeMulti_ = 0.0f;
    enableSpawnMulti_ = true;
    spawnedThisWave_ = 0;
    if (Data::CurrentLevelEndlessMode <= 0) Data::CurrentLevelEndlessMode = 1;  // a battle scene opened outside a run
    if (Data::CurrentLevelEndlessMode == 1) Data::IsNewGame(true);
    pattern_ = Multi() ? endless_rules::Pattern::MULTI : endless_rules::Pattern::SINGLE;
    engine::Log("RemoteConfig AppearancePattern = " + std::to_string(static_cast<int>(pattern_)));
    intervalSeconds_ = std::clamp(cfg::Get_Quorvane_EndlessMode_AppearanceIntervalSeconds(), 0, 100);
    // An interval of 0 or less means waves without an end: CheckWinMulti then never reaches its
    // break and CheckSpawnMulti always has bots left to send. It also needs the separate branch
    // below, since std::clamp requires its lower bound not to exceed its upper one. With an
    // interval of 5, a setting of 9 becomes 5 and a setting of 0 becomes 1.
    bossInterval_ = cfg::Get_Quorvane_EndlessMode_BossInterval();
    // At least one bot alive at a time: with none allowed the wave could never be finished.
    maxAlive_ = bossInterval_ > 0 ? std::clamp(cfg::Get_Quorvane_EndlessMode_AppearanceMaxBot(), 1, bossInterval_)
                                  : std::max(1, cfg::Get_Quorvane_EndlessMode_AppearanceMaxBot());
    endlessModeBotManager.ManualInit(!Multi());
    // The first battle and a return from a break leave the bot where its template stands; other
    // spawns drop in opposite the player. The flag is static to survive the scene load, so it is
    // cleared once read, or each later setup would count as a return.
    const bool keep = Data::CurrentLevelEndlessMode == 1 || isReturnAtBreakTime;
    isReturnAtBreakTime = false;
    SpawnAndPlace(false, keep);
    RefreshLabels();
    SetState(StatesEndless::Init);
}

// Creates one bot and places it. Without a player the origin stands in for its position, and a bot
// that could not be made is passed on as null, which SetupBotPos ignores.
void EndlessBattle::SpawnAndPlace(bool isBoss, bool keepTemplateSpot) {
    BotMovement* bot = endlessModeBotManager.InstantiateBot(isBoss, Data::CurrentLevelEndlessMode);
    // Timed spawns were counted in CheckSpawnMulti before they got here, but the wave's opening
    // bot was not. Taking the larger value lifts 0 to 1 for the opener and leaves a timed second
    // bot at 2 instead of counting it twice.
    if (!isEndlessModeSingle()) spawnedThisWave_ = std::max(spawnedThisWave_, endlessModeBotManager.BotCount());
    InGameController* c = Controller();
    const glm::vec3 player = c && c->Player() ? c->Player()->transform().position() : glm::vec3(0.0f);
    endlessModeBotManager.SetupBotPos(player, bot, keepTemplateSpot);
    engine::EventLog::Emit("endless_spawn", {{"battleNumber", Data::CurrentLevelEndlessMode}, {"boss", isBoss},
                                             {"alive", endlessModeBotManager.LiveBotsCount()},
                                             {"spawned", endlessModeBotManager.BotCount()}, {"made", bot != nullptr}});
}

// SINGLE draws its progress from the battle number, MULTI from the wave's spawned and beaten
// counts, so call this after those have changed.
void EndlessBattle::RefreshLabels() {
    if (hud) {
        if (isEndlessModeSingle()) hud->SetProgressSingle(bossInterval_, Data::CurrentLevelEndlessMode);
        else hud->RefreshNodesMulti(bossInterval_, endlessModeBotManager.BotCount(), preLoseEnemiesCount_);
    }
    if (InGameController* c = Controller(); c && c->canvasInGame) c->canvasInGame->SetTextLevel();
}

void EndlessBattle::FreezeBots(bool frozen) { endlessModeBotManager.FreezeRigidBody(frozen); }

void EndlessBattle::UpdateRound() {
    // Runs in every state and ahead of the checks: they read the fall marks it sets, and fallen
    // bots are still cleared away during a break or after the run has ended.
    endlessModeBotManager.ManualUpdate(engine::Time::time);
    switch (state_) {
        case StatesEndless::Init: SetState(StatesEndless::Ready); break;
        case StatesEndless::Ready:
            if (InGameController* c = Controller(); c && c->IsStart()) SetState(StatesEndless::Game);
            break;
        case StatesEndless::Game:
            // The loss is checked first. If player and bot fall in the same frame, completed_ is
            // already set when the win check runs, and the run ends as lost.
            CheckLose();
            if (isEndlessModeSingle()) {
                CheckWinSingle();
            } else {
                CheckWinMulti();
                CheckSpawnMulti();
            }
            break;
        case StatesEndless::BreakTime:
        case StatesEndless::Finish: break;
    }
}

// Ends the run once the player is below -1, the same height at which bots count as lost.
// completed_ is set before Lose so that it runs only once.
void EndlessBattle::CheckLose() {
    InGameController* c = Controller();
    if (completed_ || !c || !c->Player()) return;
    if (c->Player()->transform().position().y < -1.0f) {
        completed_ = true;
        Lose();
    }
}

// Stops and resumes must alternate. A second stop in a row would cache the speed of 0, and the
// resume would then leave the player standing still.
void EndlessBattle::StopPlayer(bool stop) {
    InGameController* c = Controller();
    auto* pm = c && c->Player() ? c->Player()->GetComponent<PlayerMovement>() : nullptr;
    if (!pm) return;
    if (stop) {
        speedPlayerCache_ = pm->speed;
        pm->speed = 0.0f;
    } else {
        pm->speed = speedPlayerCache_;
    }
}

// Settles a won battle: the high score is tried while CurrentLevelEndlessMode still holds the
// battle just won, and only then does the number move on. A boss win leads to the break and waits
// for its button; any other win starts the next battle after one second.
void EndlessBattle::CheckWinSingle() {
    if (completed_ || !endlessModeBotManager.CheckGameWinSingle()) return;
    const int won = Data::CurrentLevelEndlessMode;
    const bool boss = endless_rules::IsBoss(won, bossInterval_);
    if (auto* sdk = Sdk()) sdk->AnalyticsEndlessModeEnd(won, true);
    // The fallen bot leaves the list now; it is still cleared away once its fall has been seen.
    for (const auto& s : endlessModeBotManager.bots)
        if (BotMovement* b = s.botMovement.get())
            GameObject::Destroy(&b->gameObject(), static_cast<float>(endlessModeBotManager.endlessModeAppearanceDisappearSeconds));
    // The empty list also makes CheckGameWinSingle false, so the same fall is not counted again on
    // the following frames while the state stays Game and the next bot is awaited.
    endlessModeBotManager.bots.clear();
    Data::TrySaveEndlessModeHighScore();
    Data::CurrentLevelEndlessMode += 1;
    engine::EventLog::Emit("endless_battle_won", {{"battleNumber", won}, {"boss", boss}, {"next", Data::CurrentLevelEndlessMode}});
    if (InGameController* c = Controller(); c && c->canvasInGame) c->canvasInGame->SetTextLevel();
    if (GameObject* panel = GameObjectManager::DrawLine()) panel->SetActive(false);
    if (boss) {
        StopPlayer(true);
        SetState(StatesEndless::BreakTime);
        if (hud) hud->ShowBossStagePassed(bossInterval_);
        EnterBreak();
        return;
    }
    if (hud) hud->ShowBattleClear(won);
    StartRoutine(NextSingleAfter(1.0f));
}

// Brings in the next SINGLE battle, whose number CheckWinSingle has already set. The player can
// still fall during either wait, so completed_ is tested after both, and no bot is spawned into a
// finished run.
engine::Routine EndlessBattle::NextSingleAfter(float seconds) {
    co_await engine::Wait(seconds);
    if (hud) hud->HideWin();
    if (completed_) co_return;
    RefreshLabels();
    const bool boss = endless_rules::IsBoss(Data::CurrentLevelEndlessMode, bossInterval_);
    if (boss) {
        if (hud) hud->ShowDanger(DangerSeconds(), true);
        engine::EventLog::Emit("endless_boss_warning", {{"battleNumber", Data::CurrentLevelEndlessMode}});
        co_await engine::Wait(DangerSeconds());
        if (completed_) co_return;
    }
    SpawnAndPlace(boss, false);
}

// Counts new falls by comparing the manager's total with preLoseEnemiesCount_, so several bots
// falling in one frame each advance the battle number. With 1 counted and 3 down the loop runs
// twice, and battle 6 becomes 8.
void EndlessBattle::CheckWinMulti() {
    if (completed_) return;
    const int lost = endlessModeBotManager.LoseBotsCount();
    for (int i = preLoseEnemiesCount_; i < lost; ++i) {
        Data::TrySaveEndlessModeHighScore();
        engine::EventLog::Emit("endless_battle_won", {{"battleNumber", Data::CurrentLevelEndlessMode},
                                                      {"boss", endlessModeBotManager.bots[static_cast<size_t>(i)].isBoss}});
        Data::CurrentLevelEndlessMode += 1;
        preLoseEnemiesCount_ += 1;
        RefreshLabels();
    }
    // Fewer falls than the interval keep the wave going. Once they reach it, each bot of the wave
    // has been started, so the CheckSpawnMulti call that follows in this frame finds none left to
    // send.
    if (bossInterval_ <= 0 || lost < bossInterval_) return;
    // The whole wave, boss included, is down.
    if (auto* sdk = Sdk()) sdk->AnalyticsEndlessModeEnd(Data::CurrentLevelEndlessMode, true);
    StopPlayer(true);
    if (GameObject* panel = GameObjectManager::DrawLine()) panel->SetActive(false);
    if (hud) hud->ShowBossStagePassed(bossInterval_);
    SetState(StatesEndless::BreakTime);
    EnterBreak();
}

// Starts the wave's next bot when three conditions hold: the interval has passed, the wave has
// bots left and fewer than maxAlive_ are standing.
void EndlessBattle::CheckSpawnMulti() {
    if (completed_) return;
    spawnTimeMulti_ += engine::Time::deltaTime;
    if (spawnTimeMulti_ < static_cast<float>(intervalSeconds_)) return;
    const bool waveLeft = bossInterval_ <= 0 || spawnedThisWave_ < bossInterval_;
    if (!waveLeft) return;
    if (endlessModeBotManager.LiveBotsCount() >= maxAlive_) {
        // The timer keeps running, so the next bot drops in on the first frame one of these has fallen.
        if (!spawnHeld_)
            engine::EventLog::Emit("endless_spawn_held", {{"alive", endlessModeBotManager.LiveBotsCount()}, {"started", spawnedThisWave_}});
        spawnHeld_ = true;
        return;
    }
    spawnHeld_ = false;
    spawnTimeMulti_ = 0.0f;
    // The last bot of a wave is its boss: with an interval of 5, four started bots make the next
    // one the boss.
    const bool boss = bossInterval_ > 0 && spawnedThisWave_ + 1 == bossInterval_;
    // Counted before the routine starts, because a boss joins the list only after its warning.
    // Otherwise the timer could start a second boss meanwhile.
    spawnedThisWave_ += 1;
    StartRoutine(SpawnMulti(boss));
}

// Only the boss waits here. It closes enableSpawnMulti_ until the next wave opens it again, and
// since the wave cannot be won before the boss has been spawned and has fallen, a lost run is the
// one case to test after the wait.
engine::Routine EndlessBattle::SpawnMulti(bool isBoss) {
    if (!enableSpawnMulti_) co_return;
    if (isBoss) {
        enableSpawnMulti_ = false;
        if (hud) hud->ShowDanger(DangerSeconds(), false);
        engine::EventLog::Emit("endless_boss_warning", {{"battleNumber", Data::CurrentLevelEndlessMode}});
        co_await engine::Wait(DangerSeconds());
        if (completed_) co_return;
    }
    SpawnAndPlace(isBoss, false);
    RefreshLabels();
}

// Shows the break panel once an ad has been shown or none was ready. The state is already
// BreakTime by then, so no win, loss or spawn check runs meanwhile.
void EndlessBattle::EnterBreak() {
    engine::EventLog::Emit("endless_break", {{"next", Data::CurrentLevelEndlessMode}});
    StartRoutine(OfferInterstitialThen([this] {
        if (hud) hud->ShowBreak(Data::CurrentLevelEndlessMode);
    }, 0.0));
}

// Runs the follow-up step at once when no interstitial is loaded, otherwise from the ad's
// listener. The function is taken by value so that the coroutine keeps its own copy across the
// wait; a reference to the caller's temporary would dangle.
engine::Routine EndlessBattle::OfferInterstitialThen(std::function<void()> then, double delay) {
    if (delay > 0.0) co_await engine::Wait(delay);
    ThirdPartySDK* sdk = Sdk();
    if (!sdk || sdk->GetInterstitialState(true) != ThirdPartySDK::Loaded) {
        then();
        co_return;
    }
    engine::Ref<EndlessBattle> self(this);
    // The follow-up uses the round, which may be gone when the ad reports back, so self is tested
    // first. The listener removes itself last, since its captures are still needed until then()
    // has returned.
    sdk->InterstitialAdListen([self, then](int) {
        if (!self) return;
        then();
        if (auto* s = Sdk()) s->InterstitialAdListen(nullptr);
    });
    sdk->ShowInterstitialDelay(1.0f);
}

// Only a press during the break counts. The state becomes Game at the end, so a second press does
// nothing.
void EndlessBattle::NextBattleEndlessModeFromBreakTime() {
    if (state_ != StatesEndless::BreakTime) return;
    if (hud) hud->HideWin();
    if (GameObject* panel = GameObjectManager::DrawLine()) panel->SetActive(true);
    if (isEndlessModeSingle()) {
        StartRoutine(NextSingleAfter(0.0f));
    } else {
        // The old wave has to go before the first spawn: its fallen bots would count as a finished
        // wave again, and SpawnAndPlace would keep the old, full spawn count, so no further bots
        // would be sent.
        endlessModeBotManager.ResetBots();
        preLoseEnemiesCount_ = 0;
        spawnedThisWave_ = 0;
        spawnTimeMulti_ = 0.0f;
        enableSpawnMulti_ = true;
        SpawnAndPlace(false, false);
        RefreshLabels();
    }
    StopPlayer(false);
    SetState(StatesEndless::Game);
}

// Closes the run: bots lose their target, the play is counted, coins are paid and the result is
// shown. The battle number is read first, so report, pay and panel all use the same one. The
// panel's buttons follow after a second and, if one is loaded, the interstitial.
void EndlessBattle::Lose() {
    const int battle = Data::CurrentLevelEndlessMode;
    if (InGameController* c = Controller()) c->EndEndlessRun();
    if (auto* sdk = Sdk()) sdk->AnalyticsEndlessModeEnd(battle, false);
    endlessModeBotManager.SetBotsTargetNull();
    StartRoutine(LoseCamera());
    if (GameObject* panel = GameObjectManager::DrawLine()) panel->SetActive(false);
    Data::SetEndlessModeLastPlayTimeStamp();
    const int stored = Data::EndlessModeFreePlayCount();
    Data::EndlessModeFreePlayCount(endless_rules::CountAfterRun(stored));
    // Tests the count from before this run: a stored 1 was the last free play and raises the popup
    // flag, a stored 2 does not.
    if (stored - 1 <= 0) Data::IsNeedPopupEndlessModeFree(true);
    coinReward_ = endless_rules::LossCoins(cfg::Get_Quorvane_EndlessMode_1BattleCoin(), battle);
    if (coinReward_ > 0) Data::CurrentCoin(Data::CurrentCoin() + coinReward_);
    engine::EventLog::Emit("coins_paid", {{"source", "endless"}, {"amount", coinReward_}});
    engine::EventLog::Emit("endless_run_end", {{"battleNumber", battle}, {"coins", coinReward_},
                                               {"highScore", Data::EndlessModeHighScore()},
                                               {"freePlays", Data::EndlessModeFreePlayCount()}});
    if (hud) hud->ShowLose(battle, coinReward_);
    SetState(StatesEndless::Finish);
    StartRoutine(OfferInterstitialThen([this] {
        if (hud) hud->ShowLoseButtons();
    }, 1.0));
}

// After a second the camera turns to a bot still on the table; with none standing it keeps its
// target. The camera is looked up again through the Ref after the wait, as it may have been
// destroyed by then.
engine::Routine EndlessBattle::LoseCamera() {
    engine::Ref<CameraMovement> cam(CameraMovement::instance);
    if (!cam) co_return;
    cam->speed = 1.0f;
    co_await engine::Wait(1.0);
    if (!cam) co_return;
    if (GameObject* bot = endlessModeBotManager.StandingBot()) {
        cam->target = &bot->transform();
        cam->speed = 0.5f;
    }
}

// In MULTI, startedInWave runs one ahead of spawnedInWave while a boss waits behind its warning.
// In SINGLE, startedInWave and beatenInWave stay 0.
nlohmann::json EndlessBattle::DumpJson() const {
    return {{"battleNumber", Data::CurrentLevelEndlessMode},
            {"pattern", isEndlessModeSingle() ? "SINGLE" : "MULTI"},
            {"state", static_cast<int>(state_)},
            {"bossInterval", bossInterval_},
            {"maxAlive", maxAlive_},
            {"aliveBots", endlessModeBotManager.LiveBotsCount()},
            {"spawnedInWave", endlessModeBotManager.BotCount()},
            {"startedInWave", spawnedThisWave_},
            {"beatenInWave", preLoseEnemiesCount_},
            {"boss", std::any_of(endlessModeBotManager.bots.begin(), endlessModeBotManager.bots.end(),
                                 [](const auto& s) { return s.isBoss && !s.lost; })},
            {"coinReward", coinReward_}};
}

// The round's object stays inactive until its HUD and the button callbacks are in place. The
// callbacks capture nothing and look the round up when pressed, so they hold no pointer to it.
void EndlessBattle::AddToBattleScene() {
    auto* canvas = engine::ui::MakeCanvas("UICanvasEndless", 8);
    UIEndlessController* hud = UIEndlessController::Create(&canvas->transform());
    GameObject* go = GameObject::Create("EndlessBattle");
    go->SetActive(false);
    auto* round = go->AddComponent<EndlessBattle>();
    round->hud = hud;
    hud->onNext = [] {
        if (EndlessBattle* r = Current()) r->NextBattleEndlessModeFromBreakTime();
    };
    // The battle number is left alone here, so the run resumes at the same battle, whereas going
    // back sets it to 0 and SetupActors then starts the next run at 1.
    hud->onReDraw = [] {
        isReturnAtBreakTime = true;
        engine::SceneManager::LoadScene("EndlessModeScene");
    };
    hud->onBack = [] {
        Data::CurrentLevelEndlessMode = 0;
        DummyRanking::needShow = true;
        engine::SceneManager::LoadScene("EndlessModeScene");
    };
    go->SetActive(true);
}
