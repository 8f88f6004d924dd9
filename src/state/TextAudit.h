// The check that every text on screen came from the language tables (scenario runs turn it on).
#pragma once
#include <string_view>

class TextAudit {
public:
    // Whether a shown text is words that need a table: letters of any script. Numbers, signs and a
    // lone multiplier x beside a number ("x3", "+120", "0:20") read the same in every language.
    static bool NeedsTable(std::string_view text);
    // Logs each shown text that needs a table but was not handed out by one for the effective
    // language, once per text: an "untranslated_text" event with the element and the text.
    static int CheckShown();
    // Checks every few frames from now on (and clears what was reported before).
    static void Install();
};
