// The desktop's preferred languages, as the player's locale settings and SDL report them.
#pragma once
#include <string>
#include <vector>

namespace engine {

class Locale {
public:
    // Language tags in the order the desktop prefers them: LC_ALL, LC_MESSAGES and LANG first (what a
    // terminal user set for this one run), then SDL's preferred locales. Encodings and modifiers are
    // left on ("ja_JP.UTF-8"); "C" and "POSIX" are left out, since they name no language.
    static std::vector<std::string> Preferred();
};

}  // namespace engine
