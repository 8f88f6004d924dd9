// Gauge arithmetic of the mystery bonus.
#include "progression/MysteryGauge.h"
#include <algorithm>

namespace mystery_gauge {

int Addition(int unlocksSoFar, int first, int second, int switchTimes) { return unlocksSoFar < switchTimes ? first : second; }

Fill Add(int percent, int addition) {
    Fill f;
    f.before = std::clamp(percent, 0, 100);
    // A negative addition from a bad remote value must not drain what the player earned.
    f.after = std::clamp(f.before + std::max(0, addition), 0, 100);
    f.gain = f.after - f.before;
    return f;
}

std::vector<int> Figures(const Fill& fill, int steps) {
    std::vector<int> out;
    const int step = steps > 0 ? fill.gain / steps : 0;
    for (int i = 1; i <= steps; ++i) out.push_back(fill.before + step * i);
    out.push_back(fill.after);
    return out;
}

}  // namespace mystery_gauge
