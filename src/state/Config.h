// Game constants: league size and base rewards; the league size follows the active level table.
#pragma once
#include <array>

namespace Quorvane {

struct Config {
    static inline int maxLevel = 28;     // leagues; replaced by the active table's league count
    static inline int maxSubLevel = 4;   // battles of the league last looked up, plus the champion
    // Above any price list the upgrade shop offers; a stored level past it was never bought, and
    // an ink budget that large could never be drawn down to reveal the start button.
    static inline int maxUpgradeLevel = 100;
    static inline int numReward = 1;
    static inline int maxNumReward = 3;
    static inline int coinWin = 70;
    static inline int challengeCoinWin = 200;
    static inline std::array<int, 2> coinReward{150, 210};            // inclusive
    static inline std::array<int, 2> challengeCoinReward{550, 600};   // inclusive
};

}  // namespace Quorvane
