// The screen builders: every element gets a RectTransform and the look's defaults for its kind.
#include "platform/ui/Factory.h"

namespace engine::ui {
namespace {


// Builds UI elements as game objects with their components attached and styled. MakeNode is the
// base: it creates the object under its parent and copies the Placing into a RectTransform. The
// panel, image and text builders add one graphic to such a node, and the button and caption
// builders are composed from MakeText. Each builder returns a component of the new object, which
// can be passed on as the Parent of further elements.
glm::vec4 ButtonColour(ButtonStyle s) {
    switch (s) {
    case ButtonStyle::Primary: return style::kPrimary;
    case ButtonStyle::Secondary: return style::kSecondary;
    case ButtonStyle::Danger: return style::kDanger;
    }
    // Reached only by a value outside the enumerators, which then looks like a primary button.
    return style::kPrimary;
}

}  // namespace

RectTransform* MakeNode(Parent parent, const std::string& name, const Placing& p) {
    GameObject* go = GameObject::Create(name, parent.t);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->pivot = p.pivot;
    rt->anchoredPosition = p.position;
    rt->sizeDelta = p.size;
    return rt;
}

Placing Placing::Fill(glm::vec4 m) {
    // The anchors span the parent, so the size is negative: how much smaller than the parent the
    // element is. Left 100 and right 20 give a width of -120 and a shift of (100 - 20) / 2 = 40;
    // in a parent 500 wide the element runs from 100 to 480.
    return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {(m.x - m.z) * 0.5f, (m.y - m.w) * 0.5f}, {-(m.x + m.z), -(m.y + m.w)}};
}

void ApplyRole(TextStyle& s, TextRole role) {
    // Reset first so that a style changed from Number to another role loses its outline. Fields
    // such as wrap and bestFit are left as they were.
    s.outlineWidth = 0.0f;
    switch (role) {
    case TextRole::Title: s.fontSize = style::kTitle; s.bold = true; break;
    case TextRole::Number:
        s.fontSize = style::kNumber;
        s.bold = true;
        s.outlineWidth = style::kNumberOutline;  // numbers sit over the 3D scene
        s.outlineColor = style::kOutline;
        break;
    case TextRole::Button: s.fontSize = style::kButton; s.bold = true; break;
    case TextRole::Body: s.fontSize = style::kBody; s.bold = false; break;
    case TextRole::Small: s.fontSize = style::kSmall; s.bold = false; break;
    }
}

Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    // Canvas::size reads this component's sizeDelta only in world space; in the default overlay
    // mode the size comes from the screen.
    go->AddComponent<RectTransform>();
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

Image* MakePanel(Parent parent, const std::string& name, const Placing& placing, glm::vec4 colour) {
    auto* img = MakeNode(parent, name, placing)->gameObject().AddComponent<Image>();
    img->shape = Shape::RoundedRect;
    img->cornerRadius = style::kCornerRadius;
    img->shadow = true;
    img->color = colour;
    return img;
}

Text* MakeText(Parent parent, const std::string& name, const std::string& text, TextRole role, const Placing& placing,
               glm::vec4 colour) {
    auto* t = MakeNode(parent, name, placing)->gameObject().AddComponent<Text>();
    t->text = text;
    t->color = colour;
    ApplyRole(t->style, role);
    return t;
}

Text* MakeDiscCaption(Parent parent, const std::string& name, const std::string& text, glm::vec4 colour) {
    // The centre sits 36 units above the parent's bottom edge, so the 36-unit box covers 18 to 54.
    // The lines below must follow this call, since they override what the Small role set.
    Text* t = MakeText(parent, name, text, TextRole::Small, Placing::At({0.5f, 0.0f}, {0, 36}, {116, 36}), colour);
    // A light outline: the heavy one of a small size smeared the letters together.
    t->style.fontSize = 28;
    t->style.bold = true;
    t->style.bestFit = true;
    t->style.wrap = false;
    t->style.minFontSize = 18;
    t->style.outlineWidth = 1.5f;
    return t;
}

Button* MakeButton(Parent parent, const std::string& name, const std::string& label, ButtonStyle buttonStyle,
                   glm::vec2 position, glm::vec2 size) {
    RectTransform* rt = MakeNode(parent, name, Placing::At({0.5f, 0.5f}, position, size));
    GameObject& go = rt->gameObject();
    auto* img = go.AddComponent<Image>();
    img->shape = Shape::RoundedRect;
    img->cornerRadius = style::kCornerRadius;
    img->shadow = true;
    img->color = ButtonColour(buttonStyle);
    // Sits on the same object as the image, because the press and disabled tints apply to graphics
    // on the button's own object.
    auto* button = go.AddComponent<Button>();
    // The margins leave the label 792 x 164 on a button of the default 840 x 180.
    Text* t = MakeText(&go, name + "Label", label, TextRole::Button, Placing::Fill({24.0f, 8.0f, 24.0f, 8.0f}),
                       glm::vec4(1.0f));
    t->style.bestFit = true;  // translated labels can be longer than the English ones
    t->style.wrap = false;
    return button;
}

Image* MakeImage(Parent parent, const std::string& name, Shape shape, const Placing& placing, glm::vec4 colour) {
    auto* img = MakeNode(parent, name, placing)->gameObject().AddComponent<Image>();
    img->shape = shape;
    img->color = colour;
    // Other shapes keep the radius a new Image starts with.
    if (shape == Shape::RoundedRect || shape == Shape::Play) img->cornerRadius = style::kCornerRadius;
    return img;
}

}  // namespace engine::ui
