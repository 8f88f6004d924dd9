// The driver of the battle scene: set-up, Ready and Fight, ring-out checks, win or loss, rewards, records.
#pragma once
#include "battle/GamePlayModeController.h"
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "state/LevelTable.h"
#include "state/Records.h"
#include <functional>
#include <string>
#include <vector>

class BotMovement;
class MapController;
class SparkEffectController;
class UICanvasInGame;
class UIResult;
namespace engine { class Text; }

// Where a battle stands; the controller's two flags follow from it.
enum class BattlePhase { Setup, Ready, Fight, Live, Decided };

class InGameController : public engine::Component {
public:
    static inline InGameController* instance = nullptr;
    static inline bool revengeMatch = false;

    // Scene references, wired by the scene builder.
    engine::GameObject* VFXChampion = nullptr;   // effect shown when the league is won
    engine::GameObject* VFXAura = nullptr;
    engine::GameObject* VFXAuraFollow = nullptr;
    engine::GameObject* textReady = nullptr;
    engine::GameObject* textFight = nullptr;
    LevelTable* levelTable = nullptr;
    ReadyFightTableManager* readyFightTableManager = nullptr;
    UICanvasInGame* canvasInGame = nullptr;

    std::vector<BotMovement*> spinnerBots;
    std::vector<SparkEffectController*> sparkEffects;
    MapController* stage = nullptr;
    ::DailyMissionScore dailyMissionScore;
    UIResult* uiResult = nullptr;
    bool gameCompleted = false;
    bool gameStarted = false;
    float playTime = 0.0f;
    int _currentLevel = 0;
    int _currentSubLevel = 0;
    int bladeId = -1;
    int coinReward = 0;
    const LeagueData::SubLevelData* subLevelData = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* bot = nullptr;
    bool isTimeOver = false;
    engine::Event<> OnStartAction;
    engine::Event<> OnEndAction;
    GamePlayMode gamePlayMode = GamePlayMode::NORMAL;
    BattlePhase phase = BattlePhase::Setup;
    bool won = false;

    bool IsStart() const { return gameStarted; }
    bool isEnded() const { return gameCompleted; }
    MapController* Stage() const { return stage; }
    const std::vector<BotMovement*>& SpinnerBots() const { return spinnerBots; }
    LevelTable* GetLevelTable() const { return levelTable; }
    ReadyFightTableData::ReadyFightDetail readyFightData() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowFight();
    void TimeUp();
    void Tut_DrawFontDone();
    void SetActiveVFXAura(bool active);
    void BackToTop();
    void Continue();
    void Claim() { BackToTop(); }
    void RevertBattle();
    void Delay(float seconds, std::function<void()> action);

    // Durations of the Fight banner from a table value in ms; values below 101 become 0.1 s.
    static float TableSeconds(int milliseconds);
    // The bot left standing highest (earlier on a tie); null when none.
    engine::GameObject* GetLastLoseBot() const;
    bool IsWinNormalMode() const;

private:
    void SetupData_NormalMode();
    void SetupStage();
    void SetupActors_Common();
    void SetupActors_NormalMode();
    void BotSetup(engine::GameObject* b);
    void SetupVFX(engine::GameObject* top);
    void Ready_NormalMode();
    void ShowReady();
    void GameLoseNormalMode();
    void GameWinNormalMode();
    void showUIWin();
    void SaveStageResult();
    void SaveChallengeResult(bool win);
    void SetFrozen(engine::GameObject* top, bool frozen);
    engine::Routine FightSequence(bool tutorial);
    engine::Routine Explosive(engine::GameObject* target, std::function<void()> callback);
    engine::Routine DelayRoutine(float seconds, std::function<void()> action);
    void EmitBattleEnd(bool win);

    bool started_ = false;  // set-up ran (the facade was there)
};
