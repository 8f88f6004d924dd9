// The star-rating card both rating prompts show (the game's and the template's): its build in the house style
// and the rule for which stars light and which buttons show.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Graphics.h"
#include <functional>
#include <string>
#include <vector>

namespace ReviewPanel {

constexpr int kStars = 5;

// UI names: prefix names the shade, card, title and body (prefix + "Shade" ...); star is a stem numbered
// 1..5 ("buttonStar" gives "buttonStar1" ...).
struct Names {
    std::string prefix, star, notNow, cancel, submit;
};

struct Parts {
    engine::GameObject* prompt = nullptr;  // the shade over the screen with the card on it
    std::vector<engine::Ref<engine::ui::Image>> stars;
    engine::Ref<engine::GameObject> notNow, cancel, submit;
};

// Star buttons pass their 1-based number; not-now and cancel both close.
struct Actions {
    std::function<void(int)> star;
    std::function<void()> close, submit;
};

// Builds the prompt as root's first child.
Parts Build(engine::GameObject* root, const Names& names, const Actions& actions);

// Star i (0-based) lit when i < rating; no rating yet: only not-now; otherwise cancel, and submit from
// minStarForSubmit stars on.
void Show(const std::vector<engine::Ref<engine::ui::Image>>& stars, engine::Ref<engine::GameObject>& notNow,
          engine::Ref<engine::GameObject>& cancel, engine::Ref<engine::GameObject>& submit, int rating, int minStarForSubmit);

}  // namespace ReviewPanel
