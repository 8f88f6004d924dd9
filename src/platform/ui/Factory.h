// Builders for the game's screens with the house style built in (panels, labels, buttons, icons).
#pragma once
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/RectTransform.h"
#include <cstddef>
#include <string>

namespace engine::ui {

// The look's palette and type sizes at the 1080 x 1920 reference.
namespace style {
inline const glm::vec4 kPanel = Hex(0xFFFFFF);
inline const glm::vec4 kPrimary = Hex(0x3CCB5A);
inline const glm::vec4 kSecondary = Hex(0x3C8DF0);
inline const glm::vec4 kDanger = Hex(0x9AA0A8);
inline const glm::vec4 kCoin = Hex(0xFFC83D);
inline const glm::vec4 kInk = Hex(0x27D3F5);
inline const glm::vec4 kDarkText = Hex(0x2B2F3A);
inline const glm::vec4 kOutline = Hex(0x1A1C22);
constexpr float kCornerRadius = 24.0f;
constexpr float kMargin = 48.0f;
constexpr float kTitle = 96.0f;
constexpr float kNumber = 120.0f;
constexpr float kButton = 64.0f;
constexpr float kBody = 48.0f;
constexpr float kSmall = 36.0f;
constexpr float kNumberOutline = 4.0f;
}  // namespace style

enum class ButtonStyle { Primary, Secondary, Danger };
enum class TextRole { Title, Number, Button, Body, Small };

// Where an element goes: anchors, pivot, anchored position and size in reference pixels.
struct Placing {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};

    // Centred on an anchor point of the parent (0.5,0.5 is its centre), offset by position.
    static Placing At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) { return {anchor, anchor, {0.5f, 0.5f}, position, size}; }
    // Filling the parent with margins (left, bottom, right, top).
    static Placing Fill(glm::vec4 margins = glm::vec4(0.0f));
};

// Lets the builders take a parent as a Transform, a GameObject or any component on it.
struct Parent {
    Transform* t = nullptr;
    Parent(Transform* x) : t(x) {}                      // NOLINT: implicit on purpose
    Parent(GameObject* g) : t(g ? &g->transform() : nullptr) {}  // NOLINT
    Parent(Component* c) : t(c ? &c->transform() : nullptr) {}   // NOLINT
    Parent(std::nullptr_t) {}                                     // NOLINT: a root element
};

Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0);
// A white rounded panel with a soft shadow (pass another colour for tinted panels).
Image* MakePanel(Parent parent, const std::string& name, const Placing& placing, glm::vec4 colour = style::kPanel);
Text* MakeText(Parent parent, const std::string& name, const std::string& text, TextRole role, const Placing& placing,
               glm::vec4 colour = style::kDarkText);
// The caption along the bottom of a round 140-unit button, under its icon: bold, one line, shrunk to fit the disc.
Text* MakeDiscCaption(Parent parent, const std::string& name, const std::string& text, glm::vec4 colour);
// A rounded button with a bold white label (child "<name>Label"); primary buttons are 840 x 180.
Button* MakeButton(Parent parent, const std::string& name, const std::string& label, ButtonStyle buttonStyle,
                   glm::vec2 position, glm::vec2 size = {840.0f, 180.0f});
Image* MakeImage(Parent parent, const std::string& name, Shape shape, const Placing& placing, glm::vec4 colour = glm::vec4(1.0f));
// A bare layout node (no graphic) that groups widgets.
RectTransform* MakeNode(Parent parent, const std::string& name, const Placing& placing);

// Applies a role's size, weight and outline to a text style.
void ApplyRole(TextStyle& s, TextRole role);

}  // namespace engine::ui
