// The player's progress and the run-time values that carry decisions from one scene to the next.
#pragma once
#include "platform/core/EventBus.h"
#include "state/Records.h"
#include <array>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>


// Brush factors: the first six are percentages (100 = unchanged).
struct BrushConfig {
    int speed = 100, power = 100, turnSpeed = 100, ink = 100, lineThickness = 100, sphereSize = 100, attackPoint = 1;
    bool operator==(const BrushConfig&) const = default;
};

class Data {
public:
    Data() = delete;

    // --- Persistent properties (getter Name(), setter Name(value)); every setter writes at once. ---
    // A setter returns false when the disk refused the write: the value still reads back this run
    // and rides along with the next write that succeeds.
    static int CurrentLevel();
    static bool CurrentLevel(int value);     // wraps past the last league unless the league is infinite
    static int CurrentSubLevel();
    static bool CurrentSubLevel(int value);  // clamped to the league's positions
    static int CurrentCoin();
    static bool CurrentCoin(int value);  // never below 0; "coins_changed" once the balance is saved
    static int UpgradeSpeedLevel();
    static bool UpgradeSpeedLevel(int value);  // the three upgrade levels: 0 .. Config::maxUpgradeLevel
    static int UpgradePowerLevel();
    static bool UpgradePowerLevel(int value);
    static int UpgradeInkLevel();
    static bool UpgradeInkLevel(int value);

    static int CurrentBotLevel();
    static bool CurrentBotLevel(int value);
    static int CurrentWingLevel();
    static bool CurrentWingLevel(int value);
    static bool IsNewGame();
    static bool IsNewGame(bool value);
    static bool enableBladeTypeEnemy();
    static bool enableBladeTypeEnemy(bool value);
    static int NumRewards();
    static bool NumRewards(int value);
    static int MaxNumRewards();
    static bool MaxNumRewards(int value);
    static int BrushUsagesCount();
    static bool BrushUsagesCount(int value);
    static bool IsEnableUpgrade();
    static bool IsEnableUpgrade(bool value);
    static bool IsTutorialEnded();
    static bool IsTutorialEnded(bool value);
    static bool IsShowStageProp();
    static bool IsShowStageProp(bool value);  // raises IsShowStagePropAction
    static bool IsSoundOn();
    static bool IsSoundOn(bool value);
    static bool IsVibrationOn();
    static bool IsVibrationOn(bool value);
    static std::string CurrentBrushName();
    static bool CurrentBrushName(const std::string& value);
    static int ReleasedChallengeStageNo();
    static bool ReleasedChallengeStageNo(int value);
    static int DailyMissionDay();
    static bool DailyMissionDay(int value);
    static int CheckDailyMissionDay();
    static bool CheckDailyMissionDay(int value);
    static std::string LastChangeSkin();
    static bool LastChangeSkin(const std::string& value);
    static int StoredSystemLanguage();
    static bool StoredSystemLanguage(int value);  // then refreshes the shown texts
    static bool IsPopupEndlessModeReleasedShown();
    static bool IsPopupEndlessModeReleasedShown(bool value);
    static int EndlessModeFreePlayCount();
    static bool EndlessModeFreePlayCount(int value);
    static std::string EndlessModeLastPlayTimeStamp();  // date-time text, "" = never
    static bool EndlessModeLastPlayTimeStamp(const std::string& value);
    static bool IsNeedPopupEndlessModeFree();
    static bool IsNeedPopupEndlessModeFree(bool value);
    static int EndlessModeHighScore();
    static bool EndlessModeHighScore(int value);
    static int MysteryBonusPercent();  // key "MysteryBonus": the mystery gauge, 0 .. 100
    static bool MysteryBonusPercent(int value);  // clamped to 0 .. 100
    static int levelPlayCount();  // battles counted since the gauge was last emptied
    static bool levelPlayCount(int value);
    static int countTimeUnlockMysteryItem();  // secret skins unlocked through the gauge
    static bool countTimeUnlockMysteryItem(int value);
    static std::string EnemySpeedDebug();
    static bool EnemySpeedDebug(const std::string& text);  // "" deletes; an integer raises the action
    static std::string EnemyPowerDebug();
    static bool EnemyPowerDebug(const std::string& text);

    // Records: the getter hands out the one cached record; mutate it and pass it back to store it.
    static ::StageScore& StageScore();
    static bool StageScore(const ::StageScore& value);
    static ::ChallengeScore& ChallengeScore();
    static bool ChallengeScore(const ::ChallengeScore& value);
    static ::Brush_Data& Brush_Data();
    static bool Brush_Data(const ::Brush_Data& value);
    static ::SpecialBladeEvent& SpecialBladeEvent();
    static bool SpecialBladeEvent(const ::SpecialBladeEvent& value);
    static ::DailyMissionScore& DailyMissionScore();
    static bool DailyMissionScore(const ::DailyMissionScore& value);  // fresh record while missions are off

    // --- Derived ---
    static bool IsFirstBattle();
    static bool IsFinalGame();
    static bool IsChampion();
    static int SetSystemLanguage();  // 1..4 a fixed language, anything else (0) the device's

    // --- Operations ---
    static void SetEndlessModeLastPlayTimeStamp();
    static bool IsFreePlayIntervalHoursPassed();
    static void TrySaveEndlessModeHighScore();
    static void Clear();

    // --- Run-time values (never stored) ---
    using Stroke = std::vector<glm::vec3>;
    static inline std::optional<std::vector<Stroke>> WingPoints;  // none until a wing is drawn
    static inline float MaxInk = 1.0f;
    static inline float CurrInk = 0.0f;
    static inline bool InkUpgradeChanged = false;
    static inline int CoinWin = 0;
    static inline int PreviousSubLevel = 0;  // set from CurrentSubLevel on first use
    static inline int CurrentUICoin = 0;     // set from CurrentCoin on first use
    static inline int Quorvane_FOV = 70;
    static inline bool IsChallengeStage = false;
    static inline int CurrentChallengeLevel = 0;
    static inline bool CanCheckShowVipChallenger = false;
    static inline bool CanCheckShowBonusStage = false;
    static inline bool IsVipChallengerAccepted = false;
    static inline bool IsBonusStageAccepted = false;
    static inline bool IsSpecialBlade = false;
    static inline engine::Event<bool> IsShowStagePropAction;
    static inline BrushConfig DefaultBrushConfig{};
    static inline BrushConfig CurrBrushConfig{};
    static inline std::array<int, 2> AdStartStage{1, 1};  // league, battle (1-based)
    // The arena id the menu drew for this visit past the ladder's end (infinite league); none otherwise.
    static inline std::optional<std::string> randomMapStage;
    static inline std::optional<std::string> endlessModeMapStage;  // the run's arena template, drawn by the endless menu
    static inline int endlessModePropsID = 0;
    static inline engine::Event<int> EnemySpeedDebugAction;
    static inline engine::Event<int> EnemyPowerDebugAction;
    static inline int CurrentLevelEndlessMode = 0;

    // Forgets every cached and run-time value, as a fresh launch would (tests, store swaps).
    static void Reinitialize();

    // Automation: every property by name (persistent and run-time) and assignment through setters.
    static nlohmann::json DumpJson();
    static bool SetByName(const std::string& name, const std::string& valueText, std::string& error);
};
