// League and battle lookups with their fall-backs and the league-size side effects.
#include "state/LeagueData.h"
#include "state/Config.h"
#include "state/DataConfig.h"
#include "platform/core/Random.h"

using Quorvane::Config;

// Finds a battle or league by index and falls back to a random entry when the index is outside the
// list. Pick holds the battle rule for ordinary and VIP leagues alike; only the ordinary lookup
// also updates Config::maxSubLevel. The pointers returned lead into the vectors, so they last only
// while those are unchanged.
const LeagueData::SubLevelData* LeagueData::Pick(int index) const {
    if (subLevels.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(subLevels.size())) return &subLevels[index];
    return &subLevels[engine::Random::Range(0, static_cast<int>(subLevels.size()))];
}

const LeagueData::SubLevelData* LeagueData::GetSubLevel(int index) const {
    const SubLevelData* s = Pick(index);
    // One more than the number of battles: 7 battles give 8, and an empty league gives 1.
    Config::maxSubLevel = static_cast<int>(subLevels.size()) + 1;
    return s;
}

const LeagueData::SubLevelData* VipData::GetSubLevel(int index) const { return Pick(index); }

const LeagueData* LevelData::GetLeague(int index) const {
    if (leagues.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(leagues.size())) return &leagues[index];
    // Relies on Config::maxLevel already describing this ladder, which LevelTable::GetLevels sees
    // to. With 10 leagues, index 12 gives leagues[9]; a negative index still goes to the random
    // pick.
    if (Quorvane::DataConfig::Get_Quorvane_Enable_InfiniteLeague() && index >= Config::maxLevel) {
        int last = Config::maxLevel - 1;
        if (last >= 0 && last < static_cast<int>(leagues.size())) return &leagues[last];
    }
    return &leagues[engine::Random::Range(0, static_cast<int>(leagues.size()))];
}
