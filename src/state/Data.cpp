// Progress store properties: keys, encodings, defaults and the setter rules.
#include "state/Data.h"
#include "platform/core/Services.h"
#include "state/DataListeners.h"
#include "state/Config.h"
#include "state/DataConfig.h"
#include "state/DateTimeText.h"
#include "state/TextParse.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include <algorithm>

namespace {

using Store = engine::KeyValueStore;
using Quorvane::Config;
using Quorvane::DataConfig;

struct Cache {
    bool loaded = false;
    int currentLevel = 0, currentSubLevel = 0, currentCoin = 0;
    int upgradeSpeed = 0, upgradePower = 0, upgradeInk = 0;
    std::unique_ptr<StageScore> stageScore;
    std::unique_ptr<ChallengeScore> challengeScore;
    std::unique_ptr<Brush_Data> brushData;
    std::unique_ptr<SpecialBladeEvent> specialBladeEvent;
    std::unique_ptr<DailyMissionScore> dailyMissionScore;
    std::string lastChangeSkin;
};
Cache g;

void SetIntKey(const char* key, int v) {
    Store::SetInt(key, v);
    Store::Save();
}
void SetFlagInt(const char* key, bool v) { SetIntKey(key, v ? 1 : 0); }
bool FlagInt(const char* key, bool def) { return Store::GetInt(key, def ? 1 : 0) == 1; }
// Stored as "True"/"False"; the default and the unparsable case are each key's own.
bool FlagText(const char* key, bool def, bool unparsable) {
    return TextParse::Flag(Store::GetString(key, def ? "TRUE" : "FALSE")).value_or(unparsable);
}
void SetFlagText(const char* key, bool v, bool flush = true) {
    Store::SetString(key, v ? "True" : "False");
    if (flush) Store::Save();
}
void SetText(const char* key, const std::string& v) {
    Store::SetString(key, v);
    Store::Save();
}

// Loads the cached integers and the run-time values that start from them.
void EnsureLoaded() {
    if (g.loaded) return;
    g.loaded = true;
    g.currentLevel = Store::GetInt("CurrentLevel", 0);
    g.currentSubLevel = Store::GetInt("CurrentSubLevel", 0);
    g.currentCoin = Store::GetInt("CurrentCoin", 0);
    g.upgradeSpeed = Store::GetInt("UpgradeSpeedLevel", 0);
    g.upgradePower = Store::GetInt("UpgradePowerLevel", 0);
    g.upgradeInk = Store::GetInt("UpgradeInkLevel", 0);
    Data::PreviousSubLevel = g.currentSubLevel;
    Data::CurrentUICoin = g.currentCoin;
}

template <class R> R& Record(std::unique_ptr<R>& slot, const char* key) {
    if (!slot) slot = std::make_unique<R>(RecordJson::Read<R>(Store::GetString(key, ""), key));
    return *slot;
}

template <class R> void StoreRecord(std::unique_ptr<R>& slot, const char* key, const R& value) {
    if (!slot) slot = std::make_unique<R>(value);
    else if (slot.get() != &value) *slot = value;
    SetText(key, RecordJson::Write(*slot));
}

void CachedInt(int& slot, const char* key, int v) {
    EnsureLoaded();
    slot = v;
    SetIntKey(key, v);
}

void DebugOverride(const char* key, const std::string& text, engine::Event<int>& action) {
    if (text.empty()) {
        Store::DeleteKey(key);
        return;
    }
    auto v = TextParse::Int(text);
    if (!v) return;  // not a number: the override stays as it was
    Store::SetString(key, text);
    action(*v);
}

}  // namespace

int Data::CurrentLevel() { EnsureLoaded(); return g.currentLevel; }
void Data::CurrentLevel(int value) {
    EnsureLoaded();
    int v = value;
    if (v >= Config::maxLevel && !DataConfig::Get_Quorvane_Enable_InfiniteLeague()) v = 0;
    else if (v < 0) v = Config::maxLevel - 1;
    g.currentLevel = v;
    SetIntKey("CurrentLevel", v);
}
int Data::CurrentSubLevel() { EnsureLoaded(); return g.currentSubLevel; }
void Data::CurrentSubLevel(int value) {
    CachedInt(g.currentSubLevel, "CurrentSubLevel", std::clamp(value, 0, std::max(0, Config::maxSubLevel - 1)));
}
int Data::CurrentCoin() { EnsureLoaded(); return g.currentCoin; }
// A balance below zero would let a purchase run the player into debt; a spender that goes past zero stops at it.
void Data::CurrentCoin(int value) {
    int before = CurrentCoin();
    CachedInt(g.currentCoin, "CurrentCoin", std::max(0, value));
    if (g.currentCoin != before)
        engine::EventLog::Emit("coins_changed", {{"coins", g.currentCoin}, {"delta", g.currentCoin - before}});
}
int Data::UpgradeSpeedLevel() { EnsureLoaded(); return g.upgradeSpeed; }
void Data::UpgradeSpeedLevel(int value) { CachedInt(g.upgradeSpeed, "UpgradeSpeedLevel", value); }
int Data::UpgradePowerLevel() { EnsureLoaded(); return g.upgradePower; }
void Data::UpgradePowerLevel(int value) { CachedInt(g.upgradePower, "UpgradePowerLevel", value); }
int Data::UpgradeInkLevel() { EnsureLoaded(); return g.upgradeInk; }
void Data::UpgradeInkLevel(int value) { CachedInt(g.upgradeInk, "UpgradeInkLevel", value); }

int Data::CurrentBotLevel() { return Store::GetInt("CurrentBotLevel", 0); }
void Data::CurrentBotLevel(int value) { SetIntKey("CurrentBotLevel", value); }
int Data::CurrentWingLevel() { return Store::GetInt("CurrentWingLevel", 0); }
void Data::CurrentWingLevel(int value) { SetIntKey("CurrentWingLevel", value); }
bool Data::IsNewGame() { return FlagInt("IsNewGame", true); }
void Data::IsNewGame(bool value) { SetFlagInt("IsNewGame", value); }
bool Data::enableBladeTypeEnemy() { return FlagInt("enableBladeTypeEnemy", false); }
void Data::enableBladeTypeEnemy(bool value) { SetFlagInt("enableBladeTypeEnemy", value); }
int Data::NumRewards() { return Store::GetInt("NumRewards", 0); }
void Data::NumRewards(int value) { SetIntKey("NumRewards", value); }
int Data::MaxNumRewards() { return Store::GetInt("MaxNumRewards", 0); }
void Data::MaxNumRewards(int value) { SetIntKey("MaxNumRewards", value); }
int Data::BrushUsagesCount() { return Store::GetInt("BrushUsagesCount", 0); }
void Data::BrushUsagesCount(int value) { SetIntKey("BrushUsagesCount", value); }
bool Data::IsEnableUpgrade() { return FlagText("IsEnableUpgrade", false, false); }
void Data::IsEnableUpgrade(bool value) { SetFlagText("IsEnableUpgrade", value); }
bool Data::IsTutorialEnded() { return FlagText("IsTutorialEnded", false, false); }
void Data::IsTutorialEnded(bool value) { SetFlagText("IsTutorialEnded", value); }
bool Data::IsShowStageProp() { return FlagText("IsShowStageProp", true, true); }
void Data::IsShowStageProp(bool value) {
    SetFlagText("IsShowStageProp", value, false);
    IsShowStagePropAction(value);
}
bool Data::IsSoundOn() { return FlagInt("IsSoundOn", true); }
void Data::IsSoundOn(bool value) { SetFlagInt("IsSoundOn", value); }
bool Data::IsVibrationOn() { return FlagInt("IsVibrationOn", true); }
void Data::IsVibrationOn(bool value) { SetFlagInt("IsVibrationOn", value); }
std::string Data::CurrentBrushName() { return Store::GetString("CurrentBrushName", "Normal"); }
void Data::CurrentBrushName(const std::string& value) { SetText("CurrentBrushName", value); }
int Data::ReleasedChallengeStageNo() { return Store::GetInt("ReleasedChallengeStageNo", 1); }
void Data::ReleasedChallengeStageNo(int value) { SetIntKey("ReleasedChallengeStageNo", value); }
int Data::DailyMissionDay() { return Store::GetInt("DailyMissionDay", 0); }
void Data::DailyMissionDay(int value) { SetIntKey("DailyMissionDay", value); }
int Data::CheckDailyMissionDay() { return Store::GetInt("CheckDailyMissionDay", 1); }
void Data::CheckDailyMissionDay(int value) { SetIntKey("CheckDailyMissionDay", value); }
std::string Data::LastChangeSkin() {
    if (g.lastChangeSkin.empty()) g.lastChangeSkin = Store::GetString("LastChangeSkin", "");
    return g.lastChangeSkin;
}
void Data::LastChangeSkin(const std::string& value) {
    g.lastChangeSkin = value;
    SetText("LastChangeSkin", value);
}
int Data::StoredSystemLanguage() { return Store::GetInt("SetSystemLanguage", 0); }
void Data::StoredSystemLanguage(int value) {
    SetIntKey("SetSystemLanguage", value);
    if (auto* texts = engine::Services::Find<LocalizationRefresh>()) texts->RefreshLocalization();
}
bool Data::IsPopupEndlessModeReleasedShown() { return FlagInt("IsPopupEndlessModeReleasedShown", false); }
void Data::IsPopupEndlessModeReleasedShown(bool value) { SetFlagInt("IsPopupEndlessModeReleasedShown", value); }
int Data::EndlessModeFreePlayCount() { return Store::GetInt("EndlessModeFreePlayCount", -1); }
void Data::EndlessModeFreePlayCount(int value) { SetIntKey("EndlessModeFreePlayCount", value); }
std::string Data::EndlessModeLastPlayTimeStamp() { return Store::GetString("EndlessModeLastPlayTimeStamp", ""); }
void Data::EndlessModeLastPlayTimeStamp(const std::string& value) { SetText("EndlessModeLastPlayTimeStamp", value); }
bool Data::IsNeedPopupEndlessModeFree() { return FlagInt("IsNeedPopupEndlessModeFree", false); }
void Data::IsNeedPopupEndlessModeFree(bool value) { SetFlagInt("IsNeedPopupEndlessModeFree", value); }
int Data::EndlessModeHighScore() { return Store::GetInt("EndlessModeHighScore", -1); }
void Data::EndlessModeHighScore(int value) { SetIntKey("EndlessModeHighScore", value); }
std::string Data::EnemySpeedDebug() { return Store::GetString("EnemySpeedDebug", ""); }
void Data::EnemySpeedDebug(const std::string& text) { DebugOverride("EnemySpeedDebug", text, EnemySpeedDebugAction); }
std::string Data::EnemyPowerDebug() { return Store::GetString("EnemyPowerDebug", ""); }
void Data::EnemyPowerDebug(const std::string& text) { DebugOverride("EnemyPowerDebug", text, EnemyPowerDebugAction); }

::StageScore& Data::StageScore() { return Record(g.stageScore, "StageScore"); }
void Data::StageScore(const ::StageScore& value) { StoreRecord(g.stageScore, "StageScore", value); }
::ChallengeScore& Data::ChallengeScore() { return Record(g.challengeScore, "ChallengeScore"); }
void Data::ChallengeScore(const ::ChallengeScore& value) { StoreRecord(g.challengeScore, "ChallengeScore", value); }
::Brush_Data& Data::Brush_Data() { return Record(g.brushData, "Brush_Data"); }
void Data::Brush_Data(const ::Brush_Data& value) { StoreRecord(g.brushData, "Brush_Data", value); }
::SpecialBladeEvent& Data::SpecialBladeEvent() { return Record(g.specialBladeEvent, "SpecialBladeEvent"); }
void Data::SpecialBladeEvent(const ::SpecialBladeEvent& value) {
    StoreRecord(g.specialBladeEvent, "SpecialBladeEvent", value);
}
::DailyMissionScore& Data::DailyMissionScore() { return Record(g.dailyMissionScore, "DailyMissionScore"); }
void Data::DailyMissionScore(const ::DailyMissionScore& value) {
    if (DataConfig::Get_EnableDailyMission()) {
        StoreRecord(g.dailyMissionScore, "DailyMissionScore", value);
        return;
    }
    StoreRecord(g.dailyMissionScore, "DailyMissionScore", ::DailyMissionScore{});
    DailyMissionDay(0);
}

bool Data::IsFirstBattle() { return CurrentLevel() == 0 && CurrentSubLevel() == 0; }
bool Data::IsFinalGame() { return CurrentSubLevel() + 2 == Config::maxSubLevel; }
bool Data::IsChampion() { return CurrentSubLevel() + 1 == Config::maxSubLevel; }
int Data::SetSystemLanguage() {
    int v = StoredSystemLanguage();
    return v >= 1 && v <= 4 ? v : 0;
}

void Data::SetEndlessModeLastPlayTimeStamp() { EndlessModeLastPlayTimeStamp(DateTimeText::Now()); }

bool Data::IsFreePlayIntervalHoursPassed() {
    int hours = std::clamp(DataConfig::Get_Quorvane_EndlessMode_FreePlayIntervalHours(), 0, 49);
    std::string stamp = EndlessModeLastPlayTimeStamp();
    if (stamp.empty()) return true;
    auto last = DateTimeText::Parse(stamp);
    if (!last) {
        // Only SetEndlessModeLastPlayTimeStamp writes this key; a text we cannot read must not lock
        // the player out of free plays for good, so it counts as long ago.
        engine::Log("store: EndlessModeLastPlayTimeStamp '" + stamp + "' is unreadable; treating it as long ago");
        return true;
    }
    double elapsed = std::chrono::duration<double, std::ratio<3600>>(DateTimeText::Clock::now() - *last).count();
    return elapsed >= hours;
}

void Data::TrySaveEndlessModeHighScore() {
    if (EndlessModeHighScore() < CurrentLevelEndlessMode) {
        EndlessModeHighScore(CurrentLevelEndlessMode);
        if (auto* ranking = engine::Services::Find<EndlessRecordListener>()) ranking->OnEndlessNewRecord();
    }
}

void Data::Clear() {
    EnsureLoaded();
    Store::DeleteAll();
    Store::Save();
    g.currentLevel = g.currentSubLevel = g.currentCoin = 0;
    g.upgradeSpeed = g.upgradePower = g.upgradeInk = 0;
    g.stageScore.reset();
    g.challengeScore.reset();
    g.brushData.reset();
    g.specialBladeEvent.reset();
    g.dailyMissionScore.reset();
    g.lastChangeSkin.clear();
    IsChallengeStage = false;
    IsVipChallengerAccepted = false;
    IsBonusStageAccepted = false;
    CurrentChallengeLevel = 0;
    WingPoints.reset();
    MaxInk = 1.0f;
    CurrInk = 0.0f;
    CoinWin = 0;
    PreviousSubLevel = g.currentSubLevel;
    CurrentUICoin = g.currentCoin;
    CurrentLevelEndlessMode = 0;
}

void Data::Reinitialize() {
    g = Cache{};
    WingPoints.reset();
    MaxInk = 1.0f;
    CurrInk = 0.0f;
    InkUpgradeChanged = false;
    CoinWin = 0;
    Quorvane_FOV = 70;
    IsChallengeStage = false;
    CurrentChallengeLevel = 0;
    CanCheckShowVipChallenger = CanCheckShowBonusStage = false;
    IsVipChallengerAccepted = IsBonusStageAccepted = IsSpecialBlade = false;
    DefaultBrushConfig = BrushConfig{};
    CurrBrushConfig = BrushConfig{};
    AdStartStage = {1, 1};
    randomMapStage = endlessModeMapStage = nullptr;
    endlessModePropsID = 0;
    CurrentLevelEndlessMode = 0;
    EnsureLoaded();
}
