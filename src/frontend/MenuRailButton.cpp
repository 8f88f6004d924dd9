// Round rail buttons of the menu.
#include "frontend/MenuRailButton.h"
#include "platform/ui/Factory.h"

namespace ui = engine::ui;

namespace MenuRailButton {

// The rail choice only mirrors the x side: both rails hang from the top corners, so y means the
// same distance on either.
ui::Button* Make(engine::GameObject* parent, const std::string& name, bool rightRail, float y, glm::vec4 colour,
                 const std::string& caption) {
    ui::Button* button = ui::MakeButton(parent, name, "", ui::ButtonStyle::Secondary, {0, 0}, {150, 150});
    if (auto* rt = button->GetComponent<ui::RectTransform>()) {
        rt->anchorMin = rt->anchorMax = {rightRail ? 1.0f : 0.0f, 1.0f};
        // The anchor is a top corner and y grows upwards, so the offset is negated: y = 300 on the
        // right rail gives (-110, -300).
        rt->anchoredPosition = {rightRail ? -110.0f : 110.0f, -y};
    }
    if (auto* img = button->GetComponent<ui::Image>()) {
        img->shape = ui::Shape::Circle;
        img->color = colour;
    }
    ui::Text* text = ui::MakeText(button, name + "Caption", caption, ui::TextRole::Small, ui::Placing::At({0.5f, 0.0f}, {0, 34}, {140, 40}),
                                  ui::style::kDarkText);
    text->style.bold = true;
    // Best fit lets a long caption shrink into its 140 by 40 box.
    text->style.bestFit = true;
    return button;
}

}  // namespace MenuRailButton
