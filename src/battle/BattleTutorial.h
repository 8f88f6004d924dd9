// What the battle asks of the first-battle tutorial, when one runs in the scene (bound by the ui folder).
#pragma once

class BattleTutorial {
public:
    virtual ~BattleTutorial() = default;
    // The "Fight" banner has started: the tutorial holds the tops until the player's first swipe
    // and releases them itself.
    virtual void StartDrawFont() = 0;
};
