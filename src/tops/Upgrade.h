// Turns a top's levels (bought upgrades, skin bonus, a bot's table levels) into its speed, spin, push and mass.
#pragma once
#include "platform/core/GameObject.h"
#include "tops/TopStats.h"
#include <functional>
#include <string>

class BattleHost;

class Upgrade : public engine::Component {
public:
    int speedLevel = 0;  // levels currently applied
    int powerLevel = 0;
    int InitSpeedLevel = 0;  // levels that do not come from bought upgrades
    int InitPowerLevel = 0;
    int UpgradeValue = 1;    // 2 during a special attack: doubles bought levels and the per-level rates
    float _speed = 0, _turnSpeed = 0, _turnAcceleration = 0, _forceAttackToBody = 0, _forceAttackToWing = 0,
          _mass = 0, _acceleration = 0, _timeDelayAttack = 0;
    bool isPlayer = false;

    void SpecialAttack(bool Activate);
    // Levels of an endless bot; called by the battle set-up before the bot starts.
    void ManualInit_EndlessMode(bool isBoss);
    // Debug overrides of a bot's levels; they count only while the store's debug strings are set.
    void DebugUpgradeSpeed(int speed);
    void DebugUpgradePower(int power);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;


private:
    void SyncLevelTableData();
    void AddSkinLevels();
    void CaptureBases();
    void ApplySpeed();
    void ApplyPower();

    bool basesCaptured_ = false;
    int speedDebugSub_ = 0;
    int powerDebugSub_ = 0;
};
