// What the battle controller hands to endless mode: the run's bots and its every-frame round; endless mode binds it.
#pragma once

class EndlessRound {
public:
    virtual ~EndlessRound() = default;
    // The player's top is spawned: bring in the run's first bot (or the wave's first).
    virtual void SetupActors() = 0;
    // Ready holds every top still; Fight lets them go.
    virtual void FreezeBots(bool frozen) = 0;
    // Every frame in place of the league's ring-out checks.
    virtual void UpdateRound() = 0;
};
