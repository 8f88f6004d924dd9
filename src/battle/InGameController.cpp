// The battle round: choose the opponent, build the arena, spawn and release the tops, decide, pay, record.
#include "battle/InGameController.h"
#include "battle/CameraMovement.h"
#include "battle/GameObjectManager.h"
#include "battle/HandleVibrations.h"
#include "battle/LevelController.h"
#include "battle/MapController.h"
#include "battle/ResourcesLoader.h"
#include "battle/UICanvasInGame.h"
#include "battle/UIResult.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/fracture/MeshFracture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "services/ThirdPartySDK.h"
#include "state/Config.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include "tops/BotMovement.h"
#include "tops/DrawWing.h"
#include "tops/EnemyRoster.h"
#include "tops/WingController.h"
#include "tops/PlayerMovement.h"
#include "tops/SparkEffectController.h"
#include <algorithm>
#include <memory>

using engine::GameObject;
using engine::Time;

namespace {
constexpr float kFallHeight = -1.0f;
constexpr double kLookAtTimeout = 3.0;  // game seconds
float Height(GameObject* g) { return g ? g->transform().position().y : 0.0f; }
}  // namespace

float InGameController::TableSeconds(int ms) { return ms < 101 ? 0.1f : static_cast<float>(ms) / 1000.0f; }

ReadyFightTableData::ReadyFightDetail InGameController::readyFightData() const {
    if (readyFightTableManager) return readyFightTableManager->GetReadyFightDataDetail();
    return ReadyFightTableData::ReadyFightDetail{};
}

void InGameController::Awake() {
    if (!ThirdPartySDK::instance) {
        // Opened without the start-up scene: nothing here may run before the services exist.
        engine::SceneManager::LoadScene("LoadingScene");
        return;
    }
    instance = this;
}

void InGameController::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (Time::timeScale != 1.0f && phase == BattlePhase::Decided) Time::timeScale = 1.0f;
}

void InGameController::Start() {
    if (!ThirdPartySDK::instance) return;
    started_ = true;
    coinReward = 0;
    gamePlayMode = GamePlayModeController::instance ? GamePlayModeController::instance->gamePlayMode
                                                    : GamePlayMode::NORMAL;
    if (gamePlayMode == GamePlayMode::ENDLESS) {
        engine::LogError("endless mode is not available yet; playing a league battle");
        gamePlayMode = GamePlayMode::NORMAL;
    }
    SetupData_NormalMode();
    if (GameObject* r = GameObjectManager::UIResult()) uiResult = r->GetComponent<UIResult>();
    SetupStage();
    SetupActors_Common();
    SetupActors_NormalMode();
    SetupVFX(player);
    Ready_NormalMode();
}

void InGameController::SetupData_NormalMode() {
    bool bladeParam = Quorvane::DataConfig::Get_Quorvane_Enable_BladeTypeEnemy();
    if (Data::enableBladeTypeEnemy() != bladeParam) {
        Data::enableBladeTypeEnemy(bladeParam);
        Data::IsNewGame(true);
    }
    if (!Data::IsNewGame()) return;  // a rematch meets the same bot and wing
    Data::IsNewGame(false);
    if (bladeParam) {
        Data::CurrentBotLevel(engine::Random::Range(1, 6));
        return;
    }
    if (Data::IsFirstBattle()) Data::CurrentBotLevel(1);
    else if (Data::IsFinalGame()) Data::CurrentBotLevel(6);
    else Data::CurrentBotLevel(engine::Random::Range(1, 6));
    Data::CurrentWingLevel(Data::IsFirstBattle() ? 0 : engine::Random::Range(1, 26));
}

void InGameController::SetupStage() {
    if (!levelTable) {
        engine::LogError("battle scene has no level table");
        return;
    }
    subLevelData = levelTable->GetSubLevel(Quorvane::DataConfig::Get_LevelTableId(), Data::CurrentLevel(),
                                           Data::CurrentSubLevel());
    std::string arena = subLevelData ? subLevelData->stage : std::string();
    if (Quorvane::DataConfig::Get_Quorvane_Enable_InfiniteLeague() && Data::CurrentLevel() >= Quorvane::Config::maxLevel &&
        Data::randomMapStage) {
        stage = MapController::LoadMap(Data::randomMapStage, Data::CurrentLevel());
    } else {
        stage = MapController::LoadMap(arena, Data::CurrentLevel());
    }
}

void InGameController::SetupActors_Common() {
    spinnerBots.clear();
    sparkEffects.clear();
    player = engine::Instantiate(ResourcesLoader::LoadTopSelected());
    if (player) engine::SceneContext::InjectGameObject(player);
}

void InGameController::SetupActors_NormalMode() {
    // The VIP challenger's own bot comes with the VIP feature; until then every battle uses the level's bot.
    std::string defaultBot = ResourcesLoader::LoadBot(Data::CurrentBotLevel());
    const EnemyStatus* status = subLevelData ? &subLevelData->status : nullptr;
    if (!status || !status->IsCustom()) {
        GameObject* b = engine::Instantiate(defaultBot);
        bot = b;
        if (b) BotSetup(b);
        return;
    }
    for (const auto& detail : status->enemies) {
        engine::Transform* parent = stage ? stage->GetEnemySpawnPoint(detail.spawnPointIndex) : nullptr;
        GameObject* b = engine::Instantiate(detail.bot.empty() ? defaultBot : EnemyRoster::Bot(detail), parent);
        if (!b) continue;
        if (parent) b->transform().setLocalPosition({0, 0, 0});
        BotSetup(b);
    }
    bot = spinnerBots.empty() ? nullptr : &spinnerBots.front()->gameObject();
}

void InGameController::BotSetup(GameObject* b) {
    engine::SceneContext::InjectGameObject(b);
    if (auto* bm = b->GetComponent<BotMovement>()) spinnerBots.push_back(bm);
    if (auto* spark = b->GetComponentInChildren<SparkEffectController>(true)) {
        spark->StopSparkEF();
        sparkEffects.push_back(spark);
    }
    if (b->transform().childCount() == 0) return;
    engine::Transform* model = b->transform().GetChild(0);
    if (model->gameObject().name == "Model" && model->childCount() > 0) model = model->GetChild(0);
    if (Data::enableBladeTypeEnemy()) {
        if (Data::CurrentLevel() + Data::CurrentSubLevel() > 0 && bladeId == -1) bladeId = engine::Random::Range(1, 11);
        // A fixed blade replaces the drawn wing.
        if (auto* dw = b->GetComponent<DrawWing>()) GameObject::Destroy(dw);
        if (auto* wc = b->GetComponent<WingController>()) GameObject::Destroy(wc);
    }
    auto variants = model->children();
    for (size_t i = 0; i < variants.size(); ++i) {
        if (static_cast<int>(i) + 1 == bladeId) variants[i]->gameObject().SetActive(true);
        else GameObject::Destroy(&variants[i]->gameObject());
    }
}

void InGameController::SetupVFX(GameObject* top) {
    if (!top) return;
    for (GameObject* vfx : {VFXAura, VFXAuraFollow}) {
        if (!vfx) continue;
        vfx->transform().SetParent(&top->transform(), false);
        vfx->transform().setLocalPosition({0, -0.131f, 0});
    }
}

void InGameController::Ready_NormalMode() {
    _currentLevel = Data::CurrentLevel() + 1;
    _currentSubLevel = Data::CurrentSubLevel() + 1;
    ShowReady();
    if (Data::IsChallengeStage) {
        if (ThirdPartySDK::instance)
            ThirdPartySDK::instance->AnalyticsChallengeStart(Data::CurrentChallengeLevel,
                                                             levelTable ? levelTable->GetChallengePlayCount(Data::CurrentChallengeLevel) : 0);
    } else {
        std::string topName = ResourcesLoader::selectedTopId ? ResourcesLoader::selectedTopId() : std::string();
        int level = _currentLevel, sub = _currentSubLevel;
        Delay(2.0f, [this, level, sub, topName] {
            if (ThirdPartySDK::instance)
                ThirdPartySDK::instance->AnalyticsLevelStart(level, sub, levelTable ? levelTable->GetStagePlayCount(level, sub) : 0,
                                                             Data::CurrentBrushName(), topName);
        });
    }
    dailyMissionScore = Data::DailyMissionScore();
    engine::EventLog::Emit("battle_start", {{"league", _currentLevel}, {"battle", _currentSubLevel},
                                            {"bots", spinnerBots.size()}, {"arena", subLevelData ? subLevelData->stage : std::string()},
                                            {"botLevel", Data::CurrentBotLevel()}, {"wingLevel", Data::CurrentWingLevel()}});
}

void InGameController::SetFrozen(GameObject* top, bool frozen) {
    if (!top) return;
    if (auto* rb = top->GetComponent<engine::Rigidbody>())
        rb->setConstraints(frozen ? engine::RigidbodyConstraints::FreezePosition : engine::RigidbodyConstraints::None);
}

void InGameController::ShowReady() {
    phase = BattlePhase::Ready;
    SetFrozen(player, true);
    for (BotMovement* b : spinnerBots) SetFrozen(&b->gameObject(), true);
    if (canvasInGame) canvasInGame->ShowReady();
    if (textReady) {
        textReady->SetActive(true);
        glm::vec3 home = textReady->transform().localPosition();
        glm::vec3 off = home + glm::vec3(static_cast<float>(engine::Screen::width), 0, 0);
        textReady->transform().setLocalPosition(off);
        engine::Tween::LocalMove(textReady->transform(), home, 0.5f);
    }
    // The battle camera calls ShowFight when its flight ends; without one the Ready time stands in.
    if (!CameraMovement::instance) Delay(TableSeconds(readyFightData().ready), [this] { ShowFight(); });
}

void InGameController::ShowFight() {
    if (phase != BattlePhase::Ready) return;  // the flight may report twice; the banner plays once
    phase = BattlePhase::Fight;
    bool tutorial = false;  // no in-battle tutorial manager exists in this build
    if (!tutorial) {
        Delay(1.0f, [this] {
            SetFrozen(player, false);
            for (BotMovement* b : spinnerBots) SetFrozen(&b->gameObject(), false);
        });
    }
    if (textReady) textReady->SetActive(false);
    for (SparkEffectController* s : sparkEffects) s->PlaySparkEF();
    StartRoutine(FightSequence(tutorial));
}

engine::Routine InGameController::FightSequence(bool tutorial) {
    auto rf = readyFightData();
    float scaleTime = TableSeconds(rf.fightScale);
    float moveTime = TableSeconds(rf.fightMove);
    float moveDelay = TableSeconds(rf.fightDelay);
    if (textFight) {
        textFight->SetActive(true);
        textFight->transform().setLocalScale({3, 3, 3});
        engine::Tween::Scale(textFight->transform(), {1, 1, 1}, scaleTime);
    }
    co_await engine::Wait(scaleTime);
    co_await engine::Wait(moveDelay);
    if (textFight) {
        glm::vec3 p = textFight->transform().localPosition();
        engine::Tween::LocalMove(textFight->transform(), p - glm::vec3(static_cast<float>(engine::Screen::width), 0, 0), moveTime);
    }
    co_await engine::Wait(moveTime);
    if (textFight) textFight->SetActive(false);
    gameStarted = true;
    if (phase == BattlePhase::Fight) phase = BattlePhase::Live;
    if (!tutorial && canvasInGame) canvasInGame->GameStart();
    OnStartAction();
}

void InGameController::Update() {
    if (!started_) return;
    if (player && Height(player) < kFallHeight) GameLoseNormalMode();
    if (IsWinNormalMode()) GameWinNormalMode();
    if (VFXAura && VFXAura->activeSelf()) VFXAura->transform().setRotation(glm::quat(1, 0, 0, 0));
    if (VFXAuraFollow && VFXAuraFollow->activeSelf()) VFXAuraFollow->transform().setEulerAngles({0, 0, 180});
    if (gameStarted && !gameCompleted) playTime += Time::deltaTime;
}

bool InGameController::IsWinNormalMode() const {
    if (Data::IsBonusStageAccepted) return false;
    for (BotMovement* b : spinnerBots)
        if (Height(&b->gameObject()) >= kFallHeight) return false;
    return true;
}

GameObject* InGameController::GetLastLoseBot() const {
    GameObject* best = nullptr;
    for (BotMovement* b : spinnerBots)
        if (!best || Height(&b->gameObject()) > Height(best)) best = &b->gameObject();
    return best;
}

void InGameController::EmitBattleEnd(bool win) {
    engine::EventLog::Emit("battle_end", {{"win", win}, {"coins", Data::CoinWin}, {"playTime", playTime},
                                          {"league", _currentLevel}, {"battle", _currentSubLevel},
                                          {"revengeMatch", revengeMatch}});
}

void InGameController::GameLoseNormalMode() {
    if (gameCompleted) return;
    gameCompleted = true;
    phase = BattlePhase::Decided;
    won = false;
    OnEndAction();
    if (Data::IsBonusStageAccepted) Data::CoinWin = coinReward;
    if (Data::IsChallengeStage) {
        SaveChallengeResult(false);
        if (ThirdPartySDK::instance)
            ThirdPartySDK::instance->AnalyticsChallengeEnd(Data::CurrentChallengeLevel,
                                                           levelTable ? levelTable->GetChallengePlayCount(Data::CurrentChallengeLevel) : 0, false);
        dailyMissionScore.TryChallengeCount += 1;
    } else {
        SaveStageResult();
        if (ThirdPartySDK::instance)
            ThirdPartySDK::instance->AnalyticsLevelEnd(_currentLevel, _currentSubLevel, false, 0, revengeMatch,
                                                       levelTable ? levelTable->GetStagePlayCount(_currentLevel, _currentSubLevel) : 0,
                                                       playTime);
    }
    EmitBattleEnd(false);
    revengeMatch = false;
    LevelController::_RestartLeague(false);
    if (player)
        if (auto* pm = player->GetComponent<PlayerMovement>()) pm->speed = 0.0f;
    for (BotMovement* b : spinnerBots) b->SetTarget(nullptr, true);
    if (CameraMovement::instance) {
        CameraMovement::instance->speed = 1.0f;
        Delay(1.0f, [this] {
            for (BotMovement* b : spinnerBots) {
                if (Height(&b->gameObject()) >= 0.0f && CameraMovement::instance) {
                    CameraMovement::instance->target = &b->transform();
                    CameraMovement::instance->speed = 0.5f;
                    break;
                }
            }
        });
    }
    Delay(0.0f, [this] {
        if (uiResult) uiResult->ShowLose();
    });
    Data::DailyMissionScore(dailyMissionScore);
}

void InGameController::GameWinNormalMode() {
    if (gameCompleted) return;
    gameCompleted = true;
    phase = BattlePhase::Decided;
    won = true;
    OnEndAction();
    const ChallengeScore::ChallengeStageScore* entry = nullptr;
    if (Data::IsChallengeStage) {
        for (auto& s : Data::ChallengeScore().stageScores)
            if (s.stageNo == Data::CurrentChallengeLevel) entry = &s;
        if (entry && entry->isGetInitialReward) SaveChallengeResult(true);
        if (ThirdPartySDK::instance)
            ThirdPartySDK::instance->AnalyticsChallengeEnd(Data::CurrentChallengeLevel,
                                                           levelTable ? levelTable->GetChallengePlayCount(Data::CurrentChallengeLevel) : 0, true);
        dailyMissionScore.TryChallengeCount += 1;
    } else {
        SaveStageResult();
        if (ThirdPartySDK::instance)
            ThirdPartySDK::instance->AnalyticsLevelEnd(_currentLevel, _currentSubLevel, true, 3, revengeMatch,
                                                       levelTable ? levelTable->GetStagePlayCount(_currentLevel, _currentSubLevel) : 0,
                                                       playTime);
    }
    bool wasRevenge = revengeMatch;
    revengeMatch = false;
    if (!Data::IsEnableUpgrade()) Data::IsEnableUpgrade(true);
    for (SparkEffectController* s : sparkEffects) s->StopSparkEF();

    // Coins are decided before the slow-motion break so the result screens find them ready.
    if (Data::IsChallengeStage) {
        bool rewarded = false;
        for (auto& s : Data::ChallengeScore().stageScores)
            if (s.stageNo == Data::CurrentChallengeLevel && s.isGetInitialReward) rewarded = true;
        Data::CoinWin = Quorvane::Config::challengeCoinWin;
        if (!rewarded) SaveChallengeResult(true);
    } else if (Data::IsBonusStageAccepted) {
        Data::CoinWin = 2 * coinReward;
    } else {
        Data::CoinWin = Quorvane::Config::coinWin;
    }
    revengeMatch = wasRevenge;
    EmitBattleEnd(true);
    revengeMatch = false;

    if (Quorvane::DataConfig::Get_Quorvane_Skip_EnemyBreakProcess() || Data::IsBonusStageAccepted) {
        showUIWin();
        Delay(2.0f, [this] {
            for (BotMovement* b : spinnerBots) b->gameObject().SetActive(false);
        });
        LevelController::_NextSubLevel(false);
    } else {
        LevelController::_NextSubLevel(false);
        if (GameObject* last = GetLastLoseBot()) StartRoutine(Explosive(last, [this] { showUIWin(); }));
        else showUIWin();
    }
    if (player)
        if (auto* pm = player->GetComponent<PlayerMovement>()) pm->speed = 0.0f;
    for (BotMovement* b : spinnerBots) b->SetTarget(nullptr, true);
    dailyMissionScore.WinBattleCount += 1;
    if (playTime < dailyMissionScore.BestTime) dailyMissionScore.BestTime = playTime;
    Data::DailyMissionScore(dailyMissionScore);
}

void InGameController::showUIWin() {
    if (Data::IsBonusStageAccepted) {
        Delay(1.0f, [this] { if (uiResult) uiResult->ShowPerfect(); });
        return;
    }
    if (!Data::IsChampion() || Data::IsVipChallengerAccepted) {
        Delay(0.0f, [this] { if (uiResult) uiResult->ShowWin(); });
        return;
    }
    if (VFXChampion) {
        VFXChampion->SetActive(true);
        if (player) VFXChampion->transform().setPosition(player->transform().position());
    }
    Delay(0.5f, [this] {
        if (uiResult) uiResult->ShowChampion();
        Delay(3.5f, [] {
            if (Data::CurrentLevel() == 2 && Data::CurrentSubLevel() == 3)
                engine::EventLog::Emit("app_review_prompt", nlohmann::json::object());
        });
    });
}

engine::Routine InGameController::Explosive(GameObject* target, std::function<void()> callback) {
    engine::Ref<GameObject> ref(target);
    if (GameObject* panel = GameObjectManager::DrawLine()) panel->SetActive(false);
    // Shared: the camera may report after this routine has given up waiting and ended.
    auto arrived = std::make_shared<bool>(false);
    if (CameraMovement::instance) CameraMovement::instance->lookAtObject(&target->transform(), [arrived] { *arrived = true; });
    else *arrived = true;
    // The camera reports arrival once; should it never come (a target it cannot reach), the break
    // must still happen, or the win screen would never open.
    const double giveUpAt = Time::time + kLookAtTimeout;
    // Only trivially destructible captures inside a co_await operand: this compiler destroys such
    // temporaries twice when they own something.
    const bool* hasArrived = arrived.get();
    co_await engine::Until([hasArrived, ref, giveUpAt] { return *hasArrived || !ref || Time::time >= giveUpAt; });
    if (!ref) { callback(); co_return; }
    if (auto* rb = ref->GetComponent<engine::Rigidbody>()) {
        rb->setConstraints(engine::RigidbodyConstraints::FreezeAll);
        rb->setVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
    }
    GameObject* broken = GameObject::Create("Broken", &ref->transform());
    engine::Ref<GameObject> brokenRef(broken);
    auto* fracture = ref->GetComponentInChildren<engine::MeshFracture>(true);
    if (!fracture) fracture = GameObject::Create("Fracture", &ref->transform())->AddComponent<engine::MeshFracture>();
    fracture->Fracture(&broken->transform());
    for (int frames = 0; frames < 600 && brokenRef && brokenRef->transform().childCount() == 0; ++frames)
        co_await engine::NextFrame();
    if (ref) {
        for (const char* wing : {"Wing Right", "Wing Left"})
            if (engine::Transform* w = ref->transform().Find(wing)) w->gameObject().SetActive(false);
    }
    HandleVibrations::StartVibration(0.125f, 0.375f);
    engine::EventLog::Emit("bot_broken", {{"bot", ref ? ref->name : std::string()}});
    Time::timeScale = 0.35f;
    co_await engine::Wait(1.0);
    Time::timeScale = 1.0f;
    callback();
}

void InGameController::SaveStageResult() {
    ::StageScore& score = Data::StageScore();
    StageScore::StageDetailScore* entry = nullptr;
    for (auto& s : score.stageScores)
        if (s.league == _currentLevel && s.battle == _currentSubLevel) entry = &s;
    if (!entry) {
        score.stageScores.push_back({_currentLevel, _currentSubLevel, 0});
        entry = &score.stageScores.back();
    }
    entry->playCount += 1;
    Data::StageScore(score);
}

void InGameController::SaveChallengeResult(bool win) {
    ::ChallengeScore& score = Data::ChallengeScore();
    ChallengeScore::ChallengeStageScore* entry = nullptr;
    for (auto& s : score.stageScores)
        if (s.stageNo == Data::CurrentChallengeLevel) entry = &s;
    if (!entry) {
        score.stageScores.push_back(ChallengeScore::ChallengeStageScore(Data::CurrentChallengeLevel, 0, -1.0f));
        entry = &score.stageScores.back();
    }
    entry->playCount += 1;
    if (win) {
        entry->bestTime = entry->bestTime == -1.0f ? playTime : std::min(entry->bestTime, playTime);
        entry->isGetInitialReward = true;
    }
    entry->isShowAds = false;
    Data::ChallengeScore(score);
}

void InGameController::TimeUp() {
    isTimeOver = true;
    GameLoseNormalMode();
}

void InGameController::Tut_DrawFontDone() {}

void InGameController::SetActiveVFXAura(bool active) {
    if (VFXAura) VFXAura->SetActive(active);
    if (VFXAuraFollow) VFXAuraFollow->SetActive(active);
}

void InGameController::BackToTop() { engine::SceneManager::LoadScene("TopScene"); }
void InGameController::Continue() { engine::SceneManager::LoadScene("InGame"); }

void InGameController::RevertBattle() {
    revengeMatch = true;
    Data::CurrentSubLevel(Data::PreviousSubLevel);
    Data::IsNewGame(false);
}

void InGameController::Delay(float seconds, std::function<void()> action) {
    StartRoutine(DelayRoutine(seconds, std::move(action)));
}

engine::Routine InGameController::DelayRoutine(float seconds, std::function<void()> action) {
    co_await engine::Wait(seconds);
    action();
}
