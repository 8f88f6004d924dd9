// The round, captioned buttons on the menu's side rails (store on the left, brushes on the right).
#pragma once
#include "platform/ui/Controls.h"
#include <string>

namespace MenuRailButton {

// A 150-pixel round button at height y (reference pixels from the top) of the left or right rail, with
// its caption along the bottom edge; the caller puts its icon inside.
engine::ui::Button* Make(engine::GameObject* parent, const std::string& name, bool rightRail, float y, glm::vec4 colour,
                         const std::string& caption);

}  // namespace MenuRailButton
