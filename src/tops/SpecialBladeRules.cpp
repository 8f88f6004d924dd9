// The special blade's availability, stored count, choice and analytics counters.
#include "tops/SpecialBladeRules.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "state/Data.h"
#include "state/StageString.h"
#include "tops/WingData.h"

namespace special_blade {

// Decides when the special blade is on offer, keeps its stored number of uses within range, and
// prepares the shared Data for a battle with it. Count and SetCount both go through CountRule, so
// reads and writes obey the same limits.
bool StageReached(const std::string& startStage, int currentLevel, int currentSubLevel, int unparsed) {
    const auto parts = Quorvane::SplitStage(startStage);
    const int league = !parts.empty() && parts[0] ? *parts[0] : unparsed;
    const int battle = parts.size() > 1 ? (parts[1] ? *parts[1] : unparsed) : 1;
    const int L = currentLevel + 1, S = currentSubLevel + 1;
    // A later league passes whatever the battle. For league 3, battle 2, the 0-based position 2, 1
    // is reached and 2, 0 is not.
    return L > league || (L == league && S >= battle);
}

int CountRule(int stored) {
    // -1 must survive the clamp below, or it would look like 0 uses left.
    if (stored == kNeverInitialised) return stored;
    return stored < 0 ? 0 : stored > kMaxCount ? kMaxCount : stored;
}

int Count() {
    const int stored = engine::KeyValueStore::GetInt(kCountKey, kNeverInitialised);
    const int v = CountRule(stored);
    if (v != stored)
        engine::Log(std::string("store: ") + kCountKey + " of " + std::to_string(stored) + " is out of range; read as " +
                    std::to_string(v));
    return v;
}

bool SetCount(int value) {
    // True only if both the write and the save succeed; a failed write skips the save.
    return engine::KeyValueStore::SetInt(kCountKey, CountRule(value)) && engine::KeyValueStore::Save();
}

void Choose() {
    Data::IsSpecialBlade = true;
    Data::CurrBrushConfig = Data::DefaultBrushConfig;
    if (std::optional<WingData> wing = WingData::LoadData(kWingShape)) Data::WingPoints = wing->listPoints;
    else engine::LogError("the special blade's shape Data/Wings/wing_" + std::to_string(kWingShape) + " is missing");
}

// Works on a copy, so the caller has to keep the returned record.
SpecialBladeEvent Counted(SpecialBladeEvent e, bool paidByAdvert) {
    e.TotalCount += 1;
    if (paidByAdvert) e.RewardCount += 1;
    else e.FreeCount += 1;
    return e;
}

std::string LevelName(bool challengeStage, int challengeLevel, int currentLevel, int currentSubLevel) {
    if (challengeStage) return "challenge_" + std::to_string(challengeLevel);
    return std::to_string(currentLevel + 1) + "_" + std::to_string(currentSubLevel + 1);
}

}  // namespace special_blade
