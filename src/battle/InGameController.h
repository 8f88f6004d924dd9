// The driver of the battle scene: set-up, Ready and Fight, ring-out checks, win or loss, rewards, records.
#pragma once
#include "battle/BattleFlow.h"
#include "battle/CoinRules.h"
#include "common/GamePlayModeController.h"
#include "platform/core/EventBus.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "state/LevelTable.h"
#include "state/Records.h"
#include "tops/BattleHost.h"
#include <string>
#include <vector>

class BotMovement;
class MapController;
class SparkEffectController;
class UICanvasInGame;
class UISpecialButton;
class UIResult;

// Where a battle stands: the one source of every "started", "ended", "won" and "time over" question.
enum class BattlePhase { Setup, Ready, Fight, Live, Won, Lost, TimeOver };

class InGameController : public engine::Component, public BattleHost, public BattleFlow {
public:
    static inline bool revengeMatch = false;  // the next battle is the rematch of a lost one

    // Scene references, wired by the scene builder.
    engine::Ref<engine::GameObject> VFXChampion;  // effect shown when the league is won
    engine::Ref<engine::GameObject> VFXAura;
    engine::Ref<engine::GameObject> VFXAuraFollow;
    engine::Ref<engine::GameObject> textReady;
    engine::Ref<engine::GameObject> textFight;
    engine::Ref<UICanvasInGame> canvasInGame;
    engine::Ref<UISpecialButton> specialButton;
    // Owned by the scene's table holder on the same object, so they live exactly as long as we do.
    LevelTable* levelTable = nullptr;
    ReadyFightTableManager* readyFightTableManager = nullptr;

    int coinReward = 0;  // coins gathered on the bonus stage

    BattlePhase Phase() const { return phase_; }
    bool IsStart() const override { return phase_ >= BattlePhase::Live; }
    bool isEnded() const override { return phase_ >= BattlePhase::Won; }
    bool Won() const { return phase_ == BattlePhase::Won; }
    bool IsTimeOver() const { return phase_ == BattlePhase::TimeOver; }
    float PlayTime() const { return playTime_; }
    GamePlayMode Mode() const { return gamePlayMode_; }
    engine::GameObject* Player() const { return player_.get(); }
    // The live bots, in spawn order.
    std::vector<BotMovement*> SpinnerBots() const;
    ReadyFightTableData::ReadyFightDetail readyFightData() const;
    // Records the challenge stage's result; the win panel calls it once a first clear's skin has been revealed.
    void SaveChallengeResult(bool win);

    // BattleHost: what the tops read.
    bool IsEndlessMode() const override { return gamePlayMode_ == GamePlayMode::ENDLESS; }
    int IndexOfBot(const BotMovement* bot) const override;
    std::vector<engine::GameObject*> EnemyTargetPositions() const override;
    const LeagueData::SubLevelData* SubLevel() const override { return subLevelData_; }
    bool IsFinalBattle() const override;
    float TableRadius() const override;
    glm::vec3 TableCentre() const override;

    // BattleFlow: what the camera and the battle display ask.
    MapController* Stage() const override { return stage_.get(); }
    int ReadyMs() const override { return readyFightData().ready; }
    void ShowFight() override;
    engine::Transform* PlayerTop() const override { return player_ ? &player_->transform() : nullptr; }
    void TimeUp() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The endless run is over (the player's top fell): the battle ends; endless mode shows its own result.
    void EndEndlessRun();

    // The bonus stage's targets: the bonus stage hands each placed object over, and reports it broken or taken
    // with what it was worth. Objects not handed over (or reported twice) are ignored. The last one wins.
    void AddRock(engine::GameObject* rock);
    void AddChest(engine::GameObject* chest);
    void AddCoinInBonusStage(engine::GameObject* coin);
    void DestroyRock(engine::GameObject* rock, int reward);
    void DestroyChestCoins(engine::GameObject* chest, int reward);
    void DestroyCoinInBonusStage(engine::GameObject* coin, int reward);
    int RocksLeft() const { return static_cast<int>(rockBots_.size()); }
    int ChestsLeft() const { return static_cast<int>(chestBots_.size()); }
    int CoinsLeft() const { return static_cast<int>(coinsInBonusStage_.size()); }
    // The counter line of the bonus stage ("Rocks 3", "Chests 2").
    void ShowBonusCounter();

    // The first battle's tutorial has released the tops: the special-attack gauge may show now.
    void Tut_DrawFontDone();
    // Holds every top in place (positions) or lets them go; the tutorial holds them past "Fight".
    void FreezeAll(bool frozen);
    void SetActiveVFXAura(bool active);
    void BackToTop();
    void Continue();
    void Claim() { BackToTop(); }
    void RevertBattle();

    // Durations of the Fight banner from a table value in ms; values below 101 become 0.1 s.
    static float TableSeconds(int milliseconds);
    // Where a beaten bot that went over at `at` breaks: back beside the table's rim, a little above
    // the surface, so the camera can keep it in view from above the table.
    static glm::vec3 BreakPoint(const glm::vec3& at, const glm::vec3& tableCentre, float tableRadius);
    static constexpr float kBreakOutside = 0.4f;        // how far outside the rim it may stay
    static constexpr double kChampionShowSeconds = 1.6; // confetti round the champion before the card
    static constexpr float kChampionEffectDistance = 5.5f;  // in front of the camera
    // The bot left standing highest (earlier on a tie); null when none.
    engine::GameObject* GetLastLoseBot() const;
    bool IsWinNormalMode() const;

    engine::Event<> OnStartAction;
    engine::Event<> OnEndAction;

private:
    // Logs each top's fall once ("top_fell"), with whether it ever touched another top.
    void ReportFalls();
    void StartEndless();
    void SetupData_NormalMode();
    void SetupStage();
    void SetupStage_BonusStage();
    void SetupActors_Common();
    void SetupActors_NormalMode();
    void BotSetup(engine::GameObject* b);
    void SetupVFX(engine::GameObject* top);
    void Ready_NormalMode();
    void ShowReady();
    void SetFrozen(engine::GameObject* top, bool frozen);

    // Win and loss share one path; the outcome's own steps follow it.
    void Decide(BattlePhase outcome);
    void RecordResult(bool win);
    void PayCoins(bool win);
    void FinishWin();
    void FinishLoss();
    void EmitBattleEnd(bool win);
    coin_rules::BattleKind Kind() const;
    void SaveStageResult();

    engine::Routine LevelStartAnalytics(int level, int subLevel, std::string topName);
    engine::Routine ShowFightAfter(float seconds);
    engine::Routine ReleaseAfter(float seconds);
    engine::Routine FightSequence();
    engine::Routine LossCamera();
    engine::Routine ShowResult();
    engine::Routine HideBotsAfter(float seconds);
    engine::Routine BreakThenShowResult(engine::Ref<engine::GameObject> target);
    engine::Routine LiftIntoView(engine::Ref<engine::GameObject> target);

    BattlePhase phase_ = BattlePhase::Setup;
    GamePlayMode gamePlayMode_ = GamePlayMode::NORMAL;
    std::vector<engine::Ref<BotMovement>> spinnerBots_;
    std::vector<engine::Ref<engine::GameObject>> rockBots_, chestBots_, coinsInBonusStage_;
    std::vector<const engine::GameObject*> reportedFalls_;  // tops whose fall is in the event log
    std::vector<engine::Ref<SparkEffectController>> sparkEffects_;
    engine::Ref<MapController> stage_;
    engine::Ref<UIResult> uiResult_;
    engine::Ref<engine::GameObject> player_;
    const LeagueData::SubLevelData* subLevelData_ = nullptr;  // a row of levelTable
    float playTime_ = 0.0f;
    int currentLevel_ = 0;     // 1-based league of this battle
    int currentSubLevel_ = 0;  // 1-based battle of this league
    int bladeId_ = -1;
    bool started_ = false;     // set-up ran (the facade was there)
};
