// Progress store properties: keys, encodings, defaults and the setter rules.
#include "state/Data.h"
#include "platform/core/Services.h"
#include "state/DataListeners.h"
#include "state/Config.h"
#include "state/DataConfig.h"
#include "state/DateTimeText.h"
#include "platform/core/DateTime.h"
#include "state/TextParse.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include <algorithm>

namespace {

using Store = engine::KeyValueStore;
using Quorvane::Config;
using Quorvane::DataConfig;

// Keeps the player's progress in a key-value store, with one getter and setter pair per property.
// Values used with range rules, and the JSON records, are also held in the single cache g; the
// other properties read the store directly. Cached integers are loaded together on first use, so
// code touching them must go through EnsureLoaded, while each record is parsed when first asked
// for. Setters put a value through its rule, update the cache, write the store and return whether
// the write was accepted. Clear wipes the store and the cache, whereas Reinitialize drops only the
// memory side and reads the store again.
struct Cache {
    bool loaded = false;
    int currentLevel = 0, currentSubLevel = 0, currentCoin = 0;
    int reportedCoin = 0;  // the balance the last "coins_changed" reported as saved
    int upgradeSpeed = 0, upgradePower = 0, upgradeInk = 0;
    std::unique_ptr<StageScore> stageScore;
    std::unique_ptr<ChallengeScore> challengeScore;
    std::unique_ptr<Brush_Data> brushData;
    std::unique_ptr<SpecialBladeEvent> specialBladeEvent;
    std::unique_ptr<DailyMissionScore> dailyMissionScore;
    std::string lastChangeSkin;
};
Cache g;

// True only when the store both took the value and saved it; a refused set skips the save.
bool SetIntKey(const char* key, int v) { return Store::SetInt(key, v) && Store::Save(); }
bool SetFlagInt(const char* key, bool v) { return SetIntKey(key, v ? 1 : 0); }
// Only a stored 1 counts as true: a stray 2 reads as false even where the default is true.
bool FlagInt(const char* key, bool def) { return Store::GetInt(key, def ? 1 : 0) == 1; }
// Stored as "True"/"False"; the default and the unparsable case are each key's own.
bool FlagText(const char* key, bool def, bool unparsable) {
    // The default is handed over as text and parsed like a stored value, so unparsable is used
    // only when the parser gives no answer.
    return TextParse::Flag(Store::GetString(key, def ? "TRUE" : "FALSE")).value_or(unparsable);
}
// With flush false the value is set but not saved here, and the result tells only whether the set
// was accepted.
bool SetFlagText(const char* key, bool v, bool flush = true) {
    bool saved = Store::SetString(key, v ? "True" : "False");
    return flush ? saved && Store::Save() : saved;
}
bool SetText(const char* key, const std::string& v) { return Store::SetString(key, v) && Store::Save(); }

int CoinRule(int v) { return std::max(0, v); }
int UpgradeLevelRule(int v) { return std::clamp(v, 0, Config::maxUpgradeLevel); }
// The highest index is one below the battle count, so a maxSubLevel of 4 allows 0 to 3. The inner
// max keeps the upper bound at 0 for a count of 0, because std::clamp requires the low bound not
// to exceed the high one.
int SubLevelRule(int v) { return std::clamp(v, 0, std::max(0, Config::maxSubLevel - 1)); }

// The save may come from another version, a crash half-way or a hand edit: a cached value goes
// through its setter's rule before anyone sees it, and the log says what was mended. The store
// keeps the old value until the next write.
int Loaded(const char* key, int (*rule)(int)) {
    const int stored = Store::GetInt(key, 0);
    const int v = rule(stored);
    if (v != stored) engine::Log(std::string("store: ") + key + " of " + std::to_string(stored) + " is out of range; read as " + std::to_string(v));
    return v;
}

// Loads the cached integers and the run-time values that start from them.
void EnsureLoaded() {
    if (g.loaded) return;
    g.loaded = true;
    // Only a negative league is mended: the league count is not known until the level table is
    // read (and the infinite league may come with the remote configuration), and the lookups cope
    // with a league past the last.
    g.currentLevel = Loaded("CurrentLevel", [](int v) { return std::max(0, v); });
    g.currentSubLevel = Loaded("CurrentSubLevel", SubLevelRule);
    g.currentCoin = Loaded("CurrentCoin", CoinRule);
    // Starting level with the loaded balance makes the first report a true difference: 100 loaded
    // and 170 saved gives a delta of 70, not 170.
    g.reportedCoin = g.currentCoin;
    g.upgradeSpeed = Loaded("UpgradeSpeedLevel", UpgradeLevelRule);
    g.upgradePower = Loaded("UpgradePowerLevel", UpgradeLevelRule);
    g.upgradeInk = Loaded("UpgradeInkLevel", UpgradeLevelRule);
    Data::PreviousSubLevel = g.currentSubLevel;
    Data::CurrentUICoin = g.currentCoin;
}

// Parses the record on first use and afterwards returns the same cached object. Changes made
// through the reference stay in memory until the record is passed to its setter, and the reference
// dangles once Clear or Reinitialize has dropped the slot.
template <class R> R& Record(std::unique_ptr<R>& slot, const char* key) {
    if (!slot) slot = std::make_unique<R>(RecordJson::Read<R>(Store::GetString(key, ""), key));
    return *slot;
}

// Callers may edit the cached record through the getter's reference and pass that same object
// back. The address test then skips a pointless self-copy, and the edited record is written out as
// it stands.
template <class R> bool StoreRecord(std::unique_ptr<R>& slot, const char* key, const R& value) {
    if (!slot) slot = std::make_unique<R>(value);
    else if (slot.get() != &value) *slot = value;
    return SetText(key, RecordJson::Write(*slot));
}

// Loading comes first because a later first load would overwrite the slot with what the store
// holds. The slot takes v even when the write is refused, so after a false result the getters
// still return the new value from memory.
bool CachedInt(int& slot, const char* key, int v) {
    EnsureLoaded();
    slot = v;
    return SetIntKey(key, v);
}

// Empty text removes the override without raising action. For a number, the text is stored before
// action runs, so a listener that reads the property back finds the new text, and action is raised
// even when the store refused it.
bool DebugOverride(const char* key, const std::string& text, engine::Event<int>& action) {
    if (text.empty()) return Store::DeleteKey(key);
    auto v = TextParse::Int(text);
    if (!v) return true;  // not a number: the override stays as it was
    bool saved = Store::SetString(key, text);
    action(*v);
    return saved;
}

}  // namespace

int Data::CurrentLevel() { EnsureLoaded(); return g.currentLevel; }
bool Data::CurrentLevel(int value) {
    EnsureLoaded();
    int v = value;
    // With 28 leagues, 28 wraps to 0 unless the infinite league is enabled, in which case it is
    // kept; -1 wraps to 27, the last league.
    if (v >= Config::maxLevel && !DataConfig::Get_Quorvane_Enable_InfiniteLeague()) v = 0;
    else if (v < 0) v = Config::maxLevel - 1;
    g.currentLevel = v;
    return SetIntKey("CurrentLevel", v);
}
int Data::CurrentSubLevel() { EnsureLoaded(); return g.currentSubLevel; }
// The limit is the maxSubLevel in force at the moment of the call, so the league whose battles are
// meant must have been looked up before this is set.
bool Data::CurrentSubLevel(int value) { return CachedInt(g.currentSubLevel, "CurrentSubLevel", SubLevelRule(value)); }
int Data::CurrentCoin() { EnsureLoaded(); return g.currentCoin; }
// A balance below zero would let a purchase run the player into debt; a spender that goes past zero stops at it.
// "coins_changed" tells tools the balance is kept: a refused write is not reported, and the delta
// of the next saved one runs from the balance last reported, so the deltas still add up.
bool Data::CurrentCoin(int value) {
    bool saved = CachedInt(g.currentCoin, "CurrentCoin", CoinRule(value));
    // With 100 last reported, a refused write of 150 emits nothing, and a saved 170 after it emits
    // one event with a delta of 70. Saving an unchanged balance emits nothing either.
    if (saved && g.currentCoin != g.reportedCoin) {
        engine::EventLog::Emit("coins_changed", {{"coins", g.currentCoin}, {"delta", g.currentCoin - g.reportedCoin}});
        g.reportedCoin = g.currentCoin;
    }
    return saved;
}
int Data::UpgradeSpeedLevel() { EnsureLoaded(); return g.upgradeSpeed; }
bool Data::UpgradeSpeedLevel(int value) { return CachedInt(g.upgradeSpeed, "UpgradeSpeedLevel", UpgradeLevelRule(value)); }
int Data::UpgradePowerLevel() { EnsureLoaded(); return g.upgradePower; }
bool Data::UpgradePowerLevel(int value) { return CachedInt(g.upgradePower, "UpgradePowerLevel", UpgradeLevelRule(value)); }
int Data::UpgradeInkLevel() { EnsureLoaded(); return g.upgradeInk; }
bool Data::UpgradeInkLevel(int value) { return CachedInt(g.upgradeInk, "UpgradeInkLevel", UpgradeLevelRule(value)); }

// No cached copy and no range rule here: the getter asks the store on every call, and the setter
// writes the number as given.
int Data::CurrentBotLevel() { return Store::GetInt("CurrentBotLevel", 0); }
bool Data::CurrentBotLevel(int value) { return SetIntKey("CurrentBotLevel", value); }
int Data::CurrentWingLevel() { return Store::GetInt("CurrentWingLevel", 0); }
bool Data::CurrentWingLevel(int value) { return SetIntKey("CurrentWingLevel", value); }
bool Data::IsNewGame() { return FlagInt("IsNewGame", true); }
bool Data::IsNewGame(bool value) { return SetFlagInt("IsNewGame", value); }
bool Data::enableBladeTypeEnemy() { return FlagInt("enableBladeTypeEnemy", false); }
bool Data::enableBladeTypeEnemy(bool value) { return SetFlagInt("enableBladeTypeEnemy", value); }
int Data::NumRewards() { return Store::GetInt("NumRewards", 0); }
bool Data::NumRewards(int value) { return SetIntKey("NumRewards", value); }
int Data::MaxNumRewards() { return Store::GetInt("MaxNumRewards", 0); }
bool Data::MaxNumRewards(int value) { return SetIntKey("MaxNumRewards", value); }
int Data::BrushUsagesCount() { return Store::GetInt("BrushUsagesCount", 0); }
bool Data::BrushUsagesCount(int value) { return SetIntKey("BrushUsagesCount", value); }
bool Data::IsEnableUpgrade() { return FlagText("IsEnableUpgrade", false, false); }
bool Data::IsEnableUpgrade(bool value) { return SetFlagText("IsEnableUpgrade", value); }
bool Data::IsTutorialEnded() { return FlagText("IsTutorialEnded", false, false); }
bool Data::IsTutorialEnded(bool value) { return SetFlagText("IsTutorialEnded", value); }
bool Data::IsShowStageProp() { return FlagText("IsShowStageProp", true, true); }
bool Data::IsShowStageProp(bool value) {
    bool saved = SetFlagText("IsShowStageProp", value, false);
    // Raised whether or not the store took the value, and also when the value is the same as
    // before.
    IsShowStagePropAction(value);
    return saved;
}
bool Data::IsSoundOn() { return FlagInt("IsSoundOn", true); }
bool Data::IsSoundOn(bool value) { return SetFlagInt("IsSoundOn", value); }
bool Data::IsVibrationOn() { return FlagInt("IsVibrationOn", true); }
bool Data::IsVibrationOn(bool value) { return SetFlagInt("IsVibrationOn", value); }
std::string Data::CurrentBrushName() { return Store::GetString("CurrentBrushName", "Normal"); }
bool Data::CurrentBrushName(const std::string& value) { return SetText("CurrentBrushName", value); }
int Data::ReleasedChallengeStageNo() { return Store::GetInt("ReleasedChallengeStageNo", 1); }
bool Data::ReleasedChallengeStageNo(int value) { return SetIntKey("ReleasedChallengeStageNo", value); }
int Data::DailyMissionDay() { return Store::GetInt("DailyMissionDay", 0); }
bool Data::DailyMissionDay(int value) { return SetIntKey("DailyMissionDay", value); }
int Data::CheckDailyMissionDay() { return Store::GetInt("CheckDailyMissionDay", 1); }
bool Data::CheckDailyMissionDay(int value) { return SetIntKey("CheckDailyMissionDay", value); }
std::string Data::LastChangeSkin() {
    // An empty name doubles as "not loaded yet", so the store is asked again on each call until it
    // yields a name.
    if (g.lastChangeSkin.empty()) g.lastChangeSkin = Store::GetString("LastChangeSkin", "");
    return g.lastChangeSkin;
}
bool Data::LastChangeSkin(const std::string& value) {
    g.lastChangeSkin = value;
    return SetText("LastChangeSkin", value);
}
int Data::StoredSystemLanguage() { return Store::GetInt("SetSystemLanguage", 0); }
bool Data::StoredSystemLanguage(int value) {
    bool saved = SetIntKey("SetSystemLanguage", value);
    // The refresh follows the write, so texts that look up the language while refreshing can find
    // the new one.
    if (auto* texts = engine::Services::Find<LocalizationRefresh>()) texts->RefreshLocalization();
    return saved;
}
bool Data::IsPopupEndlessModeReleasedShown() { return FlagInt("IsPopupEndlessModeReleasedShown", false); }
bool Data::IsPopupEndlessModeReleasedShown(bool value) { return SetFlagInt("IsPopupEndlessModeReleasedShown", value); }
int Data::EndlessModeFreePlayCount() { return Store::GetInt("EndlessModeFreePlayCount", -1); }
bool Data::EndlessModeFreePlayCount(int value) { return SetIntKey("EndlessModeFreePlayCount", value); }
std::string Data::EndlessModeLastPlayTimeStamp() { return Store::GetString("EndlessModeLastPlayTimeStamp", ""); }
bool Data::EndlessModeLastPlayTimeStamp(const std::string& value) { return SetText("EndlessModeLastPlayTimeStamp", value); }
bool Data::IsNeedPopupEndlessModeFree() { return FlagInt("IsNeedPopupEndlessModeFree", false); }
bool Data::IsNeedPopupEndlessModeFree(bool value) { return SetFlagInt("IsNeedPopupEndlessModeFree", value); }
// The default of -1 lies below any real score, so even a first endless run that ends at 0 counts
// as a record.
int Data::EndlessModeHighScore() { return Store::GetInt("EndlessModeHighScore", -1); }
bool Data::EndlessModeHighScore(int value) { return SetIntKey("EndlessModeHighScore", value); }
std::string Data::EnemySpeedDebug() { return Store::GetString("EnemySpeedDebug", ""); }
bool Data::EnemySpeedDebug(const std::string& text) { return DebugOverride("EnemySpeedDebug", text, EnemySpeedDebugAction); }
// Clamped on reading as well as on writing, so a stored 130 is still seen as 100.
int Data::MysteryBonusPercent() { return std::clamp(Store::GetInt("MysteryBonus", 0), 0, 100); }
bool Data::MysteryBonusPercent(int value) { return SetIntKey("MysteryBonus", std::clamp(value, 0, 100)); }
int Data::levelPlayCount() { return Store::GetInt("levelPlayCount", 0); }
bool Data::levelPlayCount(int value) { return SetIntKey("levelPlayCount", value); }
int Data::countTimeUnlockMysteryItem() { return Store::GetInt("countTimeUnlockMysteryItem", 0); }
bool Data::countTimeUnlockMysteryItem(int value) { return SetIntKey("countTimeUnlockMysteryItem", value); }
std::string Data::EnemyPowerDebug() { return Store::GetString("EnemyPowerDebug", ""); }
bool Data::EnemyPowerDebug(const std::string& text) { return DebugOverride("EnemyPowerDebug", text, EnemyPowerDebugAction); }

::StageScore& Data::StageScore() { return Record(g.stageScore, "StageScore"); }
// Safe to call with the reference the getter returned; see StoreRecord for how that case is told
// apart.
bool Data::StageScore(const ::StageScore& value) { return StoreRecord(g.stageScore, "StageScore", value); }
::ChallengeScore& Data::ChallengeScore() { return Record(g.challengeScore, "ChallengeScore"); }
bool Data::ChallengeScore(const ::ChallengeScore& value) { return StoreRecord(g.challengeScore, "ChallengeScore", value); }
::Brush_Data& Data::Brush_Data() { return Record(g.brushData, "Brush_Data"); }
bool Data::Brush_Data(const ::Brush_Data& value) { return StoreRecord(g.brushData, "Brush_Data", value); }
::SpecialBladeEvent& Data::SpecialBladeEvent() { return Record(g.specialBladeEvent, "SpecialBladeEvent"); }
bool Data::SpecialBladeEvent(const ::SpecialBladeEvent& value) {
    return StoreRecord(g.specialBladeEvent, "SpecialBladeEvent", value);
}
::DailyMissionScore& Data::DailyMissionScore() { return Record(g.dailyMissionScore, "DailyMissionScore"); }
bool Data::DailyMissionScore(const ::DailyMissionScore& value) {
    // With daily missions switched off, the given value is ignored: an empty record is stored in
    // its place and the mission day goes back to 0.
    if (DataConfig::Get_EnableDailyMission()) return StoreRecord(g.dailyMissionScore, "DailyMissionScore", value);
    bool saved = StoreRecord(g.dailyMissionScore, "DailyMissionScore", ::DailyMissionScore{});
    // The day is reset first in the expression, so a failed record write cannot short-circuit it
    // away.
    return DailyMissionDay(0) && saved;
}

bool Data::IsFirstBattle() { return CurrentLevel() == 0 && CurrentSubLevel() == 0; }
// The battle just before the champion: with a maxSubLevel of 4, index 2 is the final game and
// index 3 the champion.
bool Data::IsFinalGame() { return CurrentSubLevel() + 2 == Config::maxSubLevel; }
bool Data::IsChampion() { return CurrentSubLevel() + 1 == Config::maxSubLevel; }
// Despite its name this changes nothing: it returns the stored language when it is 1 to 4, and 0
// for any other number.
int Data::SetSystemLanguage() {
    int v = StoredSystemLanguage();
    return v >= 1 && v <= 4 ? v : 0;
}

void Data::SetEndlessModeLastPlayTimeStamp() { EndlessModeLastPlayTimeStamp(DateTimeText::Now()); }

bool Data::IsFreePlayIntervalHoursPassed() {
    // The configured wait is held between 0 and 49 hours, so a setting of 60 acts as 49.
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
    // Measured in fractional hours, so with a wait of 24 a stamp 23.9 hours old is still too
    // recent, while exactly 24 passes.
    double elapsed = std::chrono::duration<double, std::ratio<3600>>(engine::DateTime::Now() - *last).count();
    return elapsed >= hours;
}

void Data::TrySaveEndlessModeHighScore() {
    // Strictly greater, so equalling the old score is not a new record. The score is stored before
    // the listener is told, which lets the listener read the new value.
    if (EndlessModeHighScore() < CurrentLevelEndlessMode) {
        EndlessModeHighScore(CurrentLevelEndlessMode);
        if (auto* ranking = engine::Services::Find<EndlessRecordListener>()) ranking->OnEndlessNewRecord();
    }
}

void Data::Clear() {
    // Marks the cache as loaded, so the zeros set below stay in force and no later getter replaces
    // them with a fresh load.
    EnsureLoaded();
    // The reported balance drops to 0 only when the wipe was saved. If it was refused with 500
    // reported, the next saved balance of 70 gives a delta of -430, so the deltas still add up.
    if (Store::DeleteAll() && Store::Save()) g.reportedCoin = 0;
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
    // These two copy the cached values, so they must come after the cache has been zeroed.
    PreviousSubLevel = g.currentSubLevel;
    CurrentUICoin = g.currentCoin;
    CurrentLevelEndlessMode = 0;
}

void Data::Reinitialize() {
    // Forgets the cached integers, records and skin name without touching the store; references
    // handed out by the record getters are invalid from here on.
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
    randomMapStage.reset();
    endlessModeMapStage.reset();
    endlessModePropsID = 0;
    CurrentLevelEndlessMode = 0;
    // Reads the integers back from the store at once, under the same rules as at first use. This
    // also sets PreviousSubLevel, CurrentUICoin and the reported balance, which is why they are
    // not reset above.
    EnsureLoaded();
}
