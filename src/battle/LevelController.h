// Moves the player's league position: next and previous battle or league, restart, reset.
#pragma once
#include "platform/core/GameObject.h"
#include <string>

class LevelController : public engine::Component {
public:
    static inline const std::string topScene = "TopScene";

    // With loadScene each ends by loading topScene; the battle calls them with false.
    static void _ToLevel(int level, bool loadScene);
    static void _NextLevel(bool loadScene);
    static void _PreviousLevel(bool loadScene);
    // After a win: the league's last battle also arms the rewards and the end-of-league offers.
    // Challenge stages and VIP challenger battles leave the position alone.
    static void _NextSubLevel(bool loadScene);
    static void _PreviousSubLevel(bool loadScene);
    // After a loss: back to the league's first battle, except in battles outside the league.
    static void _RestartLeague(bool loadScene);
    static void _RestartLevel();
    static void _ResetData();

    // The debug panel's buttons: the same moves, then back to the menu.
    void _ToLevel(int level) { _ToLevel(level, true); }
    void _NextLevel() { _NextLevel(true); }
    void _PreviousLevel() { _PreviousLevel(true); }
    void _NextSubLevel() { _NextSubLevel(true); }
    void _PreviousSubLevel() { _PreviousSubLevel(true); }
    void _RestartLeague() { _RestartLeague(true); }

    bool WantsUpdate() const override { return false; }
};
