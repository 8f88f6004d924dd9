// The house on/off switch and a card row of a label with that switch (the settings panel and the consent screens).
#pragma once
#include "platform/ui/Controls.h"
#include "platform/ui/Factory.h"
#include <string>

namespace house {
// A switch: a grey track with a knob on the left; while on, a green track with the knob on the right.
engine::ui::Toggle* MakeSwitch(engine::ui::Parent parent, const std::string& name, glm::vec2 position);
// One row of a card, placed from the card's top: the text of labelKey on the left, the switch on the right.
engine::ui::Toggle* SwitchRow(engine::Transform* card, const std::string& name, const std::string& labelKey, float y);
}  // namespace house
