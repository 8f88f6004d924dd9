// What the battle's camera and display ask of the battle controller; the controller binds it as a scene service.
#pragma once
#include "platform/core/Transform.h"

class MapController;

class BattleFlow {
public:
    virtual ~BattleFlow() = default;
    // The arena of this battle, once built.
    virtual MapController* Stage() const = 0;
    // The table's Ready time in ms, which the opening flight lasts.
    virtual int ReadyMs() const = 0;
    // The opening flight has ended: show the Fight banner.
    virtual void ShowFight() = 0;
    // The player's top (null before it is spawned).
    virtual engine::Transform* PlayerTop() const = 0;
    // The bonus clock ran out.
    virtual void TimeUp() = 0;
    // The battle has been decided.
    virtual bool isEnded() const = 0;
};
