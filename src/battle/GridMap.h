// A set of placement points on an arena, handed out at random without repeats while they last.
// Not placed yet: the bonus stage lays its rocks and chests out on these grids when that mode arrives.
#pragma once
#include "platform/core/GameObject.h"
#include <utility>
#include <vector>

// Marks one placement point; what is placed there is attached to `parent`.
class GridPoint : public engine::Component {
public:
    engine::Ref<engine::Transform> parent;
    void Awake() override {
        if (!parent) parent = &transform();
    }
};

class GridMap : public engine::Component {
public:
    static inline GridMap* instance = nullptr;  // the grid created last
    std::vector<engine::Transform*> points;     // direct children, in child order
    std::vector<int> rndIndexes;                // points already handed out

    // A point not handed out yet (flag false); once all are used, any point (flag true).
    // An empty grid gives no point.
    std::pair<GridPoint*, bool> getRandomPos();

    void Awake() override;
    void OnDestroy() override;
};
