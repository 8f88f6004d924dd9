// Random placement without repeats: bonus-stage rocks, chests and coins spread over the table.
#include "battle/GridMap.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include <algorithm>

// Hands out the map's child transforms in random order, remembering used indexes in rndIndexes so
// that a point repeats only when none is left.
void GridMap::Awake() {
    instance = this;
    points.clear();
    for (engine::Transform* child : transform().children()) points.push_back(child);
}

void GridMap::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The flag is true when no fresh point was available: the map is empty, or the point is a repeat.
// Check the pointer too, as it is null for an empty map.
std::pair<GridPoint*, bool> GridMap::getRandomPos() {
    if (points.empty()) {
        engine::LogError("GridMap '" + gameObject().name + "' has no points");
        return {nullptr, true};
    }
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
        if (std::find(rndIndexes.begin(), rndIndexes.end(), i) == rndIndexes.end()) free.push_back(i);
    if (free.empty()) {
        int i = engine::Random::Range(0, static_cast<int>(points.size()));
        return {points[static_cast<size_t>(i)]->gameObject().GetComponent<GridPoint>(), true};
    }
    int i = free[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
    rndIndexes.push_back(i);
    return {points[static_cast<size_t>(i)]->gameObject().GetComponent<GridPoint>(), false};
}
