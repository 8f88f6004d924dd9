// The special blade's rules and stored uses: availability by league position, the stored count, choosing it, its counters.
#pragma once
#include "state/Records.h"
#include <string>

namespace special_blade {

inline constexpr int kWingShape = 20;          // the stored shape the blade fights with
inline constexpr int kNeverInitialised = -1;   // "SpecialBlade_Count" before the first free uses are given
inline constexpr int kMaxCount = 999;          // more uses than any grant gives: a larger count is a damaged save
inline constexpr const char* kCountKey = "SpecialBlade_Count";

// Whether a start stage "league-battle" (1-based) is reached at the 0-based position. A part that does not
// parse reads as unparsed; a missing battle part is 1 (the top scene reads unparsable parts as 1, the
// battle's offer as 0).
bool StageReached(const std::string& startStage, int currentLevel, int currentSubLevel, int unparsed);

// The load rule of the stored count: -1 (never initialised) and 0..kMaxCount stand, anything else is mended.
int CountRule(int stored);
// The stored uses left, through the load rule (a mended value is logged once a read).
int Count();
bool SetCount(int value);

// The next battle is fought with the blade: neutral brush, the stored shape as the wing.
void Choose();

// One activation counted: a free use, or one paid by a rewarded advert (counted once, as a reward).
SpecialBladeEvent Counted(SpecialBladeEvent e, bool paidByAdvert);

// The analytics level name of a special-blade battle: "challenge_N" in a challenge stage, else "L_B" (1-based).
std::string LevelName(bool challengeStage, int challengeLevel, int currentLevel, int currentSubLevel);

}  // namespace special_blade
