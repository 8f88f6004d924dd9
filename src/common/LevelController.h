// Moves the player's league position: next and previous battle or league, restart, reset.
#pragma once
#include "platform/core/GameObject.h"
#include <string>

class LevelController : public engine::Component {
public:
    static inline const std::string topScene = "TopScene";

    // With loadScene each ends by loading topScene; the battle calls them with false.
    static void ToLevel(int level, bool loadScene);
    static void NextLevel(bool loadScene);
    static void PreviousLevel(bool loadScene);
    // After a win: the league's last battle also arms the rewards and the end-of-league offers.
    // Challenge stages and VIP challenger battles leave the position alone.
    static void NextSubLevel(bool loadScene);
    static void PreviousSubLevel(bool loadScene);
    // After a loss: back to the league's first battle, except in battles outside the league.
    static void RestartLeague(bool loadScene);
    static void RestartLevel();
    static void ResetData();

    // The debug panel's buttons: the same moves, then back to the menu.
    void ToLevel(int level) { ToLevel(level, true); }
    void NextLevel() { NextLevel(true); }
    void PreviousLevel() { PreviousLevel(true); }
    void NextSubLevel() { NextSubLevel(true); }
    void PreviousSubLevel() { PreviousSubLevel(true); }
    void RestartLeague() { RestartLeague(true); }

};
