// The endless run inside the battle scene: battle after battle (or wave after wave), bosses, breaks, the run's end.
#pragma once
#include "battle/EndlessRound.h"
#include "modes/EndlessModeBotManager.h"
#include "modes/EndlessRules.h"
#include "platform/core/Routine.h"
#include <nlohmann/json.hpp>

class InGameController;
class UIEndlessController;

class EndlessBattle : public engine::Component, public EndlessRound {
public:
    enum class StatesEndless { Init = 0, Ready = 1, Game = 2, BreakTime = 3, Finish = 4 };

    engine::Ref<UIEndlessController> hud;
    EndlessModeBotManager endlessModeBotManager;

    void Awake() override;
    void OnDestroy() override;

    // EndlessRound
    void SetupActors() override;
    void FreezeBots(bool frozen) override;
    void UpdateRound() override;

    // The break's next button.
    void NextBattleEndlessModeFromBreakTime();
    bool isEndlessModeSingle() const { return pattern_ == endless_rules::Pattern::SINGLE; }
    int EndlessModeBotCount() const { return endlessModeBotManager.BotCount(); }
    int PreLoseEnemiesCount() const { return preLoseEnemiesCount_; }
    StatesEndless State() const { return state_; }
    nlohmann::json DumpJson() const;

    // The scene's round, or null outside endless battles.
    static EndlessBattle* Current();
    // Set while the player left a break to redraw: the run goes on from the same battle, the bot drops in
    // where the template puts it.
    static inline bool isReturnAtBreakTime = false;
    // Adds the round and its HUD to the battle scene under construction.
    static void AddToBattleScene();

private:
    void SetState(StatesEndless s);
    InGameController* Controller() const;
    void SpawnAndPlace(bool isBoss, bool keepTemplateSpot);
    void RefreshLabels();
    void CheckLose();
    void CheckWinSingle();
    void CheckWinMulti();
    void CheckSpawnMulti();
    void EnterBreak();
    void StopPlayer(bool stop);
    void Lose();
    engine::Routine NextSingleAfter(float seconds);
    engine::Routine SpawnMulti(bool isBoss);
    engine::Routine OfferInterstitialThen(std::function<void()> then, double delay);
    engine::Routine LoseCamera();

    StatesEndless state_ = StatesEndless::Init;
    endless_rules::Pattern pattern_ = endless_rules::Pattern::SINGLE;
    int bossInterval_ = 5;
    int intervalSeconds_ = 3;
    int maxAlive_ = 4;
    int preLoseEnemiesCount_ = 0;
    int spawnedThisWave_ = 0;  // spawns started, counting ones still waiting behind the boss warning
    float spawnTimeMulti_ = 0.0f;
    bool enableSpawnMulti_ = true;
    bool spawnHeld_ = false;  // logged once per hold
    bool completed_ = false;
    float speedPlayerCache_ = 0.0f;
    int coinReward_ = 0;
};
