// The mystery bonus gauge's rules: how much a won battle adds, where the gauge stops, the figures shown on the way.
#pragma once
#include <vector>

namespace mystery_gauge {

// The first few unlocks fill fast (first), after switchTimes unlocks slowly (second).
int Addition(int unlocksSoFar, int first, int second, int switchTimes);

struct Fill {
    int before = 0;
    int after = 0;  // clamped to 0 .. 100
    int gain = 0;   // after - before
};
Fill Add(int percent, int addition);

// The figures the label steps through: steps figures from before, each int(gain / steps) higher,
// then the exact after. A gain smaller than steps therefore holds still and then jumps.
std::vector<int> Figures(const Fill& fill, int steps = 15);

}  // namespace mystery_gauge
