// What the bracket and the reward chests hand back to the menu when they finish; the top scene binds it.
#pragma once

class LeagueEndSequence {
public:
    virtual ~LeagueEndSequence() = default;
    // The bracket (or a reward panel) is done: run the next step of the end-of-league sequence.
    virtual void TournamentMoveCompleted() = 0;
};
