// The store's tab keys and each tab's equipped item, readable on every floor without the store panel.
#pragma once
#include <string>

class Store {
public:
    Store() = delete;

    // The store keys of the two tabs; the first tab holds the player's tops.
    static inline const std::string NameOfFirstTab = "Whirligig";
    static inline const std::string NameOfSecondTab = "SecondTab";

    enum class TabType { SecondTab = 0, FirstTab = 1, MysterySecondTab = 2, MysteryFirstTab = 3 };

    // The equipped item's ID (key keyStore + "/Data/SelectedItem") when it is a visible item the tab
    // owns; otherwise the tab's first item ("Top1", "none"), with one log line per bad value.
    static std::string getSelectedItem(const std::string& keyStore);
    // Equips ID. A change from one real skin to another counts for the daily missions.
    static void setSelectedItem(const std::string& keyStore, const std::string& ID);
};
