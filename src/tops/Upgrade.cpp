// Level bookkeeping of a top and the application of its stats whenever a target level changes.
#include "tops/Upgrade.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "state/CsvUtil.h"
#include "state/Data.h"
#include "state/MissionCounters.h"
#include "state/DataConfig.h"
#include "state/PlayerTopLevels.h"
#include "tops/BattleHost.h"
#include "tops/BladeFeature.h"
#include "common/SkinSelection.h"
#include "platform/core/Services.h"
#include "tops/BotMovement.h"
#include "tops/Hit.h"
#include "tops/PlayerMovement.h"
#include "tops/Turn.h"
#include <charconv>

using Quorvane::DataConfig;

namespace {
// Strict parse: surrounding blanks are ignored, but the rest must be one whole integer that fits
// an int. " 12 " gives 12, while "12a", "+5", blank text and an overflowing number give nullopt,
// so callers can tell a missing level from a real 0.
std::optional<int> ParseLevel(const std::string& text) {
    auto b = text.find_first_not_of(" \t\r\n");
    auto e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) return std::nullopt;
    int v = 0;
    auto [p, ec] = std::from_chars(text.data() + b, text.data() + e + 1, v);
    // from_chars stops without an error at the first character it can't use, so the end pointer is
    // what rejects "3x".
    if (ec != std::errc() || p != text.data() + e + 1) return std::nullopt;
    return v;
}

std::optional<int> ParseDebug(const std::string& text) { return text.empty() ? std::nullopt : ParseLevel(text); }
}  // namespace

// The handlers capture this, so the ids are kept for OnDisable to unhook them before the component
// goes away.
void Upgrade::OnEnable() {
    speedDebugSub_ = Data::EnemySpeedDebugAction.Add([this](int v) { DebugUpgradeSpeed(v); });
    powerDebugSub_ = Data::EnemyPowerDebugAction.Add([this](int v) { DebugUpgradePower(v); });
}

void Upgrade::OnDisable() {
    Data::EnemySpeedDebugAction.Remove(speedDebugSub_);
    Data::EnemyPowerDebugAction.Remove(powerDebugSub_);
}

// Until Start runs, speedLevel and powerLevel hold starting levels; here they become the Init
// targets and the fields change meaning to "level last applied". The order matters for a player:
// skin levels are added before SpecialAttack doubles the sum, so 3 plus a skin's 2 becomes 10, not
// 8.
void Upgrade::Start() {
    isPlayer = CompareTag("Player");
    if (!isPlayer) {
        const BattleHost* gameController = BattleHost::Current();
        // Endless bots had their levels set before they started.
        if (!(gameController && gameController->IsEndlessMode())) SyncLevelTableData();
    }
    InitSpeedLevel = speedLevel;
    InitPowerLevel = powerLevel;
    if (isPlayer) {
        AddSkinLevels();
        if (Data::IsSpecialBlade) {
            SpecialAttack(true);
            if (auto* feature = engine::Services::Find<SpecialBladeFeature>()) feature->SpecialBladeStarted();
        }
    }
    // Zero applied levels make the first frame apply the targets.
    speedLevel = 0;
    powerLevel = 0;
    if (!isPlayer) {
        // Overrides come last because they replace the Init targets set above.
        if (auto s = ParseDebug(Data::EnemySpeedDebug())) DebugUpgradeSpeed(*s);
        if (auto p = ParseDebug(Data::EnemyPowerDebug())) DebugUpgradePower(*p);
    }
}

// The first source that matches wins: a custom enemy entry, then the final battle's exemption,
// then the sub-level row. With no host the levels stay as they were.
void Upgrade::SyncLevelTableData() {
    const BattleHost* gameController = BattleHost::Current();
    if (!gameController) return;
    auto* bot = GetComponent<BotMovement>();
    if (const auto* entry = gameController->CustomEnemyFor(bot)) {
        speedLevel = entry->speed;
        powerLevel = entry->power;
        // Set before the first Update, so CaptureBases takes this mass as the base and the power
        // level still scales it: mass 2 at power 5 ends as 3.
        if (auto* rb = GetComponent<engine::Rigidbody>()) rb->setMass(entry->mass);
        return;
    }
    if (gameController->IsFinalBattle()) return;  // the final bot fights with its template's values
    if (const auto* row = gameController->SubLevel()) {
        speedLevel = row->battleSpeed;
        powerLevel = row->battlePower;
    }
}

void Upgrade::AddSkinLevels() {
    // Loading also falls back to the base table (recording it) when the named one is missing.
    const SkinSelection* skins = engine::Services::Find<SkinSelection>();
    if (!PlayerTopLevels::Load() || !skins) return;
    const std::vector<std::string>* row = CsvUtil::find(skins->SelectedTopId());
    if (!row) return;
    // Column 0 adds to speed and column 1 to power; a short row or an unreadable cell adds
    // nothing.
    if (row->size() > 0)
        if (auto v = ParseLevel((*row)[0])) InitSpeedLevel += *v;
    if (row->size() > 1)
        if (auto v = ParseLevel((*row)[1])) InitPowerLevel += *v;
}

// Must run once only, before any stats are applied. A second capture would read values already
// scaled, and each level change would then compound on the last.
void Upgrade::CaptureBases() {
    basesCaptured_ = true;
    if (auto* pm = GetComponent<PlayerMovement>()) _speed = pm->speed;
    if (auto* bm = GetComponent<BotMovement>()) {
        _speed = bm->speed;
        _acceleration = bm->acceleration;
        _timeDelayAttack = bm->timeDelayAttack;
    }
    if (auto* t = GetComponent<Turn>()) {
        _turnSpeed = t->turnSpeed;
        _turnAcceleration = t->turnAcceleration;
    }
    if (auto* h = GetComponent<Hit>()) {
        _forceAttackToBody = h->forceAttackToBody;
        _forceAttackToWing = h->forceAttackToWing;
    }
    if (auto* rb = GetComponent<engine::Rigidbody>()) _mass = rb->mass();
}

void Upgrade::Update() {
    // The bases are the other components' values after their own start-up, whatever order they started in.
    if (!basesCaptured_) CaptureBases();
    // For a player with Init 5 and 3 upgrades the target is 8; during a special attack Init is 10
    // and UpgradeValue 2, giving 16. A target of 0 equals the starting applied level, so nothing
    // is applied.
    const int speedTarget = isPlayer ? InitSpeedLevel + UpgradeValue * Data::UpgradeSpeedLevel() : InitSpeedLevel;
    const int powerTarget = isPlayer ? InitPowerLevel + UpgradeValue * Data::UpgradePowerLevel() : InitPowerLevel;
    if (speedTarget != speedLevel) {
        speedLevel = speedTarget;
        ApplySpeed();
    }
    if (powerTarget != powerLevel) {
        powerLevel = powerTarget;
        ApplyPower();
    }
}

// Works from the captured bases, never from the components' present values, so a level can fall as
// well as rise without drift. Brush and rate settings are read at this moment, not every frame.
void Upgrade::ApplySpeed() {
    TopStats::Bases base;
    base.speed = _speed;
    base.turnSpeed = _turnSpeed;
    base.turnAcceleration = _turnAcceleration;
    base.forceAttackToBody = _forceAttackToBody;
    base.forceAttackToWing = _forceAttackToWing;
    base.acceleration = _acceleration;
    base.timeDelayAttack = _timeDelayAttack;
    TopStats::SpeedStats s{};
    if (isPlayer) {
        const BrushConfig& brush = Data::CurrBrushConfig;
        const float rate = static_cast<float>(DataConfig::Get_Quorvane_Upgrade_SpeedUpgradeRate()) / 100.0f *
                           static_cast<float>(UpgradeValue);
        // Percentages become factors here: base speed 8, level 10, rate 0.5 and a 120% brush give
        // 1.2 * (8 + 5) = 15.6, under the cap of 50.
        s = TopStats::PlayerSpeed(speedLevel, base, brush.speed / 100.0f, rate, brush.turnSpeed / 100.0f);
        if (auto* pm = GetComponent<PlayerMovement>()) pm->speed = s.speed;
    } else {
        // At level 15 the bot's factor is 1.5: speed 3 becomes 4.5, acceleration grows 2.25 times
        // and an attack delay of 0.8 drops to about 0.53.
        s = TopStats::BotSpeed(speedLevel, base);
        if (auto* bm = GetComponent<BotMovement>()) {
            bm->speed = s.speed;
            bm->acceleration = s.acceleration;
            bm->timeDelayAttack = s.timeDelayAttack;
        }
    }
    if (auto* t = GetComponent<Turn>()) {
        t->turnSpeed = s.turnSpeed;
        t->turnAcceleration = s.turnAcceleration;
    }
    if (auto* h = GetComponent<Hit>()) {
        h->forceAttackToBody = s.forceAttackToBody;
        h->forceAttackToWing = s.forceAttackToWing;
    }
}

void Upgrade::ApplyPower() {
    float rate = 1.0f, brush = 1.0f;
    if (isPlayer) {
        rate = static_cast<float>(DataConfig::Get_Quorvane_Upgrade_PowerUpgradeRate()) / 100.0f *
               static_cast<float>(UpgradeValue);
        brush = static_cast<float>(Data::CurrBrushConfig.power) / 100.0f;
    }
    if (auto* rb = GetComponent<engine::Rigidbody>()) rb->setMass(TopStats::Mass(powerLevel, _mass, rate, brush));
}

// Only the targets change here; Update applies them on its next pass. Calls must alternate, true
// then false: 5 doubles to 10 and halves back to 5, but an unpaired false would halve the real
// levels, dropping any remainder.
void Upgrade::SpecialAttack(bool Activate) {
    if (Activate) {
        InitSpeedLevel *= 2;
        InitPowerLevel *= 2;
        UpgradeValue = 2;
        MissionCounters::CountSpecialAttack();
    } else {
        InitSpeedLevel /= 2;
        InitPowerLevel /= 2;
        UpgradeValue = 1;
    }
}

// Has to run before Start, which copies these fields into the Init targets and then zeroes them.
// Battle 17 with denominator 5 gives level 3 for both; a boss addition of 2 lifts power alone to
// 5, within its maximum.
void Upgrade::ManualInit_EndlessMode(bool isBoss) {
    const TopStats::Levels l = TopStats::EndlessLevels(
        Data::CurrentLevelEndlessMode, DataConfig::Get_Quorvane_EndlessMode_EnemySpeedAndPowerDenominator(),
        DataConfig::Get_Quorvane_EndlessMode_EnemySpeed_Max(), DataConfig::Get_Quorvane_EndlessMode_EnemyPower_Max(),
        DataConfig::Get_Quorvane_EndlessMode_BossPowerAddition(), isBoss);
    speedLevel = l.speed;
    powerLevel = l.power;
}

// The stored text decides whether an override is active, while the argument supplies the level. If
// the text is empty or unreadable, the current target stays.
void Upgrade::DebugUpgradeSpeed(int speed) {
    if (isPlayer || ParseDebug(Data::EnemySpeedDebug()) == std::nullopt) return;
    InitSpeedLevel = speed;
}

void Upgrade::DebugUpgradePower(int power) {
    if (isPlayer || ParseDebug(Data::EnemyPowerDebug()) == std::nullopt) return;
    InitPowerLevel = power;
}
