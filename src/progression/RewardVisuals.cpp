// Skin icons from the top looks and tweened sparkle bursts for the reward panels.
#include "progression/RewardVisuals.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "tops/SkinIcons.h"
#include "tops/TopTemplates.h"
#include <algorithm>
#include <cmath>

namespace ui = engine::ui;

namespace reward_visuals {
namespace {
// Builds skin icons and sparkle effects from simple shapes and moves them with tweens linked to
// the objects they change. An icon's root holds a drawn node and a model node. SkinIcon creates
// the shapes without the skin's colours, then calls SetSkin, which also serves later changes. Both
// reach the shapes through this lookup by name, so the names used in the two must match; a null
// icon or missing piece gives null and is skipped.
ui::Image* Part(engine::Transform* icon, const char* name) {
    engine::Transform* t = icon ? icon->Find(std::string("drawn/") + name) : nullptr;
    return t ? t->gameObject().GetComponent<ui::Image>() : nullptr;
}
}  // namespace

ui::RectTransform* SkinIcon(ui::Parent parent, const std::string& name, const std::string& skinId, const ui::Placing& placing) {
    ui::RectTransform* root = ui::MakeNode(parent, name, placing);
    // The skin's rendered model once its icon exists; a drawing in its colours until then (and without a window).
    ui::RectTransform* drawn = ui::MakeNode(root, "drawn", ui::Placing::Fill());
    auto* model = root->gameObject().AddComponent<SkinIconImage>();
    // The model gets a square 1.25 times the longer side of the placing: a 200 by 160 icon has a
    // 250 by 250 model.
    model->image = ui::MakeNode(root, "model", ui::Placing::At({0.5f, 0.5f}, {0, 0}, glm::vec2(std::max(placing.size.x, placing.size.y) * 1.25f)))
                       ->gameObject().AddComponent<ui::TextureImage>();
    model->fallback = &drawn->gameObject();
    const glm::vec2 s = placing.size;
    // Proportions of the real top as the preview shows it: a wide wing, a round body, a small cap.
    ui::Image* wing = ui::MakeImage(drawn, "wing", ui::Shape::RoundedRect, ui::Placing::At({0.5f, 0.5f}, {0, -0.02f * s.y}, {s.x, 0.26f * s.y}));
    wing->cornerRadius = 0.13f * s.y;
    wing->shadow = true;
    ui::MakeImage(drawn, "body", ui::Shape::Circle, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {0.62f * s.x, 0.62f * s.y}));
    ui::MakeImage(drawn, "trim", ui::Shape::Ring, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {0.46f * s.x, 0.46f * s.y}));
    ui::MakeImage(drawn, "cap", ui::Shape::Circle, ui::Placing::At({0.5f, 0.5f}, {0, 0.02f * s.y}, {0.22f * s.x, 0.22f * s.y}));
    ui::MakeImage(drawn, "glint", ui::Shape::Circle, ui::Placing::At({0.5f, 0.5f}, {-0.12f * s.x, 0.14f * s.y}, {0.1f * s.x, 0.1f * s.y}),
                  ui::Hex(0xFFFFFF, 0.55f));
    // Presses pass through the drawing to whatever the icon is placed on.
    for (const char* n : {"wing", "body", "trim", "cap", "glint"})
        if (ui::Image* img = Part(&root->transform(), n)) img->raycastTarget = false;
    // Has to come last: SetSkin finds the model component and the shapes on the finished tree.
    SetSkin(root, skinId);
    return root;
}

void SetSkin(ui::RectTransform* icon, const std::string& skinId) {
    if (!icon) return;
    if (auto* model = icon->gameObject().GetComponent<SkinIconImage>()) model->Show(skinId);
    const TopTemplates::SkinColours c = TopTemplates::Colours(skinId);
    // Darkened by 8 percent with alpha untouched, so the wing still stands out when a skin gives
    // wing and body the same colour. The glint is not recoloured at all.
    if (ui::Image* i = Part(&icon->transform(), "wing")) i->color = c.wing * glm::vec4(0.92f, 0.92f, 0.92f, 1.0f);
    if (ui::Image* i = Part(&icon->transform(), "body")) i->color = c.body;
    if (ui::Image* i = Part(&icon->transform(), "trim")) i->color = c.trim;
    if (ui::Image* i = Part(&icon->transform(), "cap")) i->color = c.cap;
}

void Burst(ui::Parent parent, glm::vec4 colour, int count, float radius, bool realTime) {
    if (!parent.t) return;
    for (int i = 0; i < count; ++i) {
        // Each sparkle gets an equal slice of the circle plus a random shift of up to 0.6 of a
        // slice, so directions vary but neighbours never swap. With 14 sparkles a slice is about
        // 25.7 degrees. A count of 0 or less skips the loop and the division.
        const float angle = 6.2831853f * (static_cast<float>(i) + engine::Random::Range(0.0f, 0.6f)) / static_cast<float>(count);
        const float size = engine::Random::Range(40.0f, 90.0f);
        ui::Image* star = ui::MakeImage(parent, "sparkle", i % 3 == 0 ? ui::Shape::Circle : ui::Shape::Star,
                                        ui::Placing::At({0.5f, 0.5f}, {0, 0}, {size, size}), colour);
        star->raycastTarget = false;
        engine::Ref<ui::Image> ref(star);
        auto* rt = star->GetComponent<ui::RectTransform>();
        engine::Ref<ui::RectTransform> r(rt);
        // Trips end at 60 to 100 percent of radius, 252 to 420 units by default.
        const glm::vec2 to = radius * engine::Random::Range(0.6f, 1.0f) * glm::vec2(std::cos(angle), std::sin(angle));
        const glm::vec4 c = colour;
        engine::Tween::Value(0.0f, 1.0f, engine::Random::Range(0.6f, 0.9f), [ref, r, to, c](float t) {
            if (r) r->anchoredPosition = to * t;
            // Squaring t keeps the sparkle bright early on: halfway out it still has three
            // quarters of its alpha.
            if (ref) ref->color = glm::vec4(c.r, c.g, c.b, c.a * (1.0f - t * t));
        })
            .SetEase(engine::Ease::OutQuad)
            .SetUpdate(realTime)
            .SetLink(&star->gameObject())
            .OnComplete([ref] {
                if (ref) engine::GameObject::Destroy(&ref->gameObject());
            });
    }
}

ui::Image* Shine(ui::Parent parent, const std::string& name, float size, glm::vec4 colour) {
    ui::Image* glow = ui::MakeImage(parent, name, ui::Shape::Star, ui::Placing::At({0.5f, 0.5f}, {0, 0}, {size, size}), colour);
    glow->raycastTarget = false;
    // Linear easing keeps the speed even where one turn joins the next. The loop has no end of its
    // own, so the link to the glow is what stops it.
    engine::Tween::Rotate(glow->transform(), {0, 0, -360}, 8.0f).SetEase(engine::Ease::Linear).SetLoops(-1).SetLink(&glow->gameObject());
    return glow;
}

}  // namespace reward_visuals
