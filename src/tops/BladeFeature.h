// What a top tells the special blade and attack feature: hits that fill its bar, a special-blade run starting.
#pragma once

class SpecialBladeFeature {
public:
    virtual ~SpecialBladeFeature() = default;
    // A scoring hit of the player on a bot: amount of the bar (1 / hits to fill).
    virtual void AddSpecialBar(float amount) = 0;
    // The player's top starts a battle with the special blade on: show the aura, report it.
    virtual void SpecialBladeStarted() = 0;
};
