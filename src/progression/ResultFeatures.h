// Where later features join the result flow; each binds its service once built, and an unbound one is not due.
#pragma once
#include "platform/core/Transform.h"
#include <functional>

// After a won battle, before the coin offer: the mystery bonus runs and then calls done.
class MysteryBonus {
public:
    virtual ~MysteryBonus() = default;
    virtual void Show(std::function<void()> done) = 0;
};

// The VIP/top reward panel after a VIP battle or a first challenge clear.
class TopVipReward {
public:
    virtual ~TopVipReward() = default;
    virtual bool Due() const = 0;
    virtual void Show(engine::Transform* parent, std::function<void()> done) = 0;
};
