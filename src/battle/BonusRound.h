// What the battle controller hands to the bonus stage: laying out the rocks, chests and coins; the bonus stage binds it.
#pragma once

class BonusRound {
public:
    virtual ~BonusRound() = default;
    // The arena is fitted and the player's top spawned: place the objects on the arena's grids and hand
    // each to the controller (AddRock / AddChest / AddCoinInBonusStage).
    virtual void SetupActors() = 0;
};
