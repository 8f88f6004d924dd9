// Motions and pieces every result screen is built from.
#include "progression/PanelKit.h"
#include "platform/tween/Tween.h"

namespace ui = engine::ui;
using engine::GameObject;

namespace panel_kit {

// A full-screen dim layer that swallows presses meant for the scene beneath, fading in.
GameObject* Backdrop(engine::Transform* parent, const std::string& name) {
    ui::Image* dim = ui::MakeImage(parent, name, ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x10142A, 0.55f));
    auto* group = dim->gameObject().AddComponent<ui::CanvasGroup>();
    group->alpha = 0.0f;
    engine::Ref<ui::CanvasGroup> g(group);
    engine::Tween::Value(0.0f, 1.0f, 0.25f, [g](float a) {
        if (g) g->alpha = a;
    }).SetLink(&dim->gameObject());
    return &dim->gameObject();
}

// Slides an element up into place with the look's small overshoot.
// Its buttons take presses once it has landed, so a tap never lands on a moving target.
void SlideIn(ui::RectTransform* rt, float from, float delay) {
    if (!rt) return;
    glm::vec2 to = rt->anchoredPosition;
    rt->anchoredPosition = to + glm::vec2(0.0f, from);
    auto* group = rt->gameObject().AddComponent<ui::CanvasGroup>();
    group->interactable = false;
    engine::Ref<ui::RectTransform> r(rt);
    engine::Ref<ui::CanvasGroup> g(group);
    engine::Tween::Value(0.0f, 1.0f, 0.35f, [r, to, from](float t) {
        if (r) r->anchoredPosition = to + glm::vec2(0.0f, from * (1.0f - t));
    })
        .SetEase(engine::Ease::OutBack)
        .SetDelay(delay)
        .SetLink(&rt->gameObject())
        .OnComplete([g] {
            if (g) g->interactable = true;
        });
}

void PopIn(GameObject& g, float delay) {
    g.transform().setLocalScale(glm::vec3(0.0f));
    engine::Tween::Scale(g.transform(), glm::vec3(1.0f), 0.3f).SetEase(engine::Ease::OutBack).SetDelay(delay);
}

ui::Text* Title(engine::Transform* parent, const std::string& text, glm::vec2 pos, glm::vec4 colour) {
    ui::Text* t = ui::MakeText(parent, "textTitle", text, ui::TextRole::Title, ui::Placing::At({0.5f, 1.0f}, pos, {1000, 150}), colour);
    t->style.fontSize = 120.0f;
    t->style.outlineWidth = 6.0f;
    t->style.outlineColor = ui::style::kOutline;
    return t;
}

// A button with a play badge on its left: it tells the player a video comes first.
ui::Button* VideoButton(engine::Transform* parent, const std::string& name, const std::string& label, glm::vec2 pos,
                        glm::vec2 size) {
    ui::Button* b = ui::MakeButton(parent, name, label, ui::ButtonStyle::Primary, pos, size);
    ui::MakeImage(b, name + "Video", ui::Shape::Play, ui::Placing::At({0.0f, 0.5f}, {90, 0}, {110, 110}), ui::Hex(0xFF8A3D));
    if (auto* lbl = b->transform().Find(name + "Label"))
        if (auto* rt = lbl->gameObject().GetComponent<ui::RectTransform>()) rt->anchoredPosition.x += 50.0f;
    return b;
}

}  // namespace panel_kit
