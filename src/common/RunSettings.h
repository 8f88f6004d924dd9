// Run-wide settings from the command line that game folders read (the app fills them before the first scene).
#pragma once
#include <string>

struct RunSettings {
    static inline std::string autoplay;         // the autoplay profile that plays the player's finger, empty for none
    static inline std::string language;         // forced UI language, empty for the device's

    static void Reset() {
        autoplay.clear();
        language.clear();
    }
};
