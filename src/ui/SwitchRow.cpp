// Builds the house switch and the label-and-switch row.
#include "ui/SwitchRow.h"
#include "platform/ui/RectTransform.h"
#include "state/Localization.h"

namespace ui = engine::ui;

namespace house {

// Builds a switch from two layers, and a row that puts a label beside it. The grey track with its
// left knob is always present; the green layer with the right knob lies over it and covers it
// while on.
ui::Toggle* MakeSwitch(ui::Parent parent, const std::string& name, glm::vec2 position) {
    ui::Image* track = ui::MakeImage(parent, name, ui::Shape::RoundedRect, ui::Placing::At({1.0f, 0.5f}, position, {200, 110}),
                                     ui::Hex(0xC9CED6));
    // Half the height of 110, which rounds the ends fully.
    track->cornerRadius = 55.0f;
    ui::MakeImage(track, name + "KnobOff", ui::Shape::Circle, ui::Placing::At({0.0f, 0.5f}, {55, 0}, {90, 90}), glm::vec4(1.0f));
    ui::Image* on = ui::MakeImage(track, name + "On", ui::Shape::RoundedRect, ui::Placing::Fill(), ui::style::kPrimary);
    on->cornerRadius = 55.0f;
    // Lets the press through to the track, which carries the Toggle.
    on->raycastTarget = false;
    ui::MakeImage(on, name + "KnobOn", ui::Shape::Circle, ui::Placing::At({1.0f, 0.5f}, {-55, 0}, {90, 90}), glm::vec4(1.0f))
        ->raycastTarget = false;
    auto* toggle = track->gameObject().AddComponent<ui::Toggle>();
    // The right knob is a child of this object, so it appears and vanishes with it.
    toggle->graphic = &on->gameObject();
    return toggle;
}

ui::Toggle* SwitchRow(engine::Transform* card, const std::string& name, const std::string& labelKey, float y) {
    ui::RectTransform* row = ui::MakeNode(card, name + "Row", ui::Placing::At({0.5f, 1.0f}, {0, y}, {760, 130}));
    auto* label = ui::MakeText(row, name + "Label", Tr(labelKey), ui::TextRole::Button,
                               ui::Placing::At({0.0f, 0.5f}, {230, 0}, {460, 110}));
    label->style.alignment = ui::TextAnchor::MiddleLeft;
    label->style.bold = false;
    label->style.bestFit = true;
    // Half the switch's width of 200, so it ends flush with the row's right edge.
    return MakeSwitch(row, name, {-100, 0});
}

}  // namespace house
