// Keyboard conventions of a desktop window: full screen toggle, Esc to close a panel or to quit after asking.
#pragma once
#include <string>
#include <vector>

union SDL_Event;

namespace app {

class DesktopKeys {
public:
    // Handles the keys it knows (F11, Alt+Enter, Esc); returns true when the event was one of them.
    static bool Handle(const SDL_Event& e);

    // What Esc does, in order: close the quit question if it is up, press the first shown and
    // interactable button that dismisses a panel, or put the quit question up.
    static void Escape();
    static bool QuitQuestionShown();

    // Buttons Esc presses, most specific first: each leaves its panel without a choice the player
    // would regret (closing the advert stand-in, declining the reward advert, leaving endless mode).
    static const std::vector<std::string>& DismissButtons();
};

}  // namespace app
