// The result screens' shared pieces: the dim backdrop, the slide-in and pop-in motions, the big title, the video button.
#pragma once
#include "platform/ui/Factory.h"
#include <string>

namespace panel_kit {

// A full-screen dim layer that swallows presses meant for the scene beneath, fading in.
engine::GameObject* Backdrop(engine::Transform* parent, const std::string& name);
// Slides an element up into place with the look's small overshoot; its buttons take presses once it has landed.
void SlideIn(engine::ui::RectTransform* rt, float from = -420.0f, float delay = 0.0f);
// Scales an element up from nothing with a small overshoot.
void PopIn(engine::GameObject& g, float delay);
// The big outlined title of a result screen, anchored to the top of parent.
engine::ui::Text* Title(engine::Transform* parent, const std::string& text, glm::vec2 pos, glm::vec4 colour);
// A button with a play badge on its left: it tells the player a video comes first.
engine::ui::Button* VideoButton(engine::Transform* parent, const std::string& name, const std::string& label, glm::vec2 pos,
                                glm::vec2 size = {840, 190});

}  // namespace panel_kit
