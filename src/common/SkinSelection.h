// What the battle and the tops ask of the skin store; the store binds it as a service once it exists.
#pragma once
#include <string>

class SkinSelection {
public:
    virtual ~SkinSelection() = default;
    // The store item selected in its first tab (the player's top), empty when none.
    virtual std::string SelectedTopId() const = 0;
};
