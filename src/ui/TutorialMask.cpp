// Applies the mask properties to the images and runs the timed fades of them.
#include "ui/TutorialMask.h"
#include "platform/core/Time.h"
#include "platform/ui/Factory.h"
#include <algorithm>

namespace ui = engine::ui;

TutorialMask* TutorialMask::Build(engine::Transform* parent, const std::string& name) {
    ui::RectTransform* root = ui::MakeNode(parent, name, ui::Placing::Fill());
    auto* mask = root->gameObject().AddComponent<TutorialMask>();
    auto pane = [&](const std::string& part) {
        // Presses go through: the player draws or swipes in the hole, and the rest is locked by the
        // disabled buttons, not by the dim.
        ui::Image* img = ui::MakeImage(root, name + part, ui::Shape::Rect, ui::Placing::Fill(), ui::Hex(0x0B1020, 0.72f));
        img->raycastTarget = false;
        return img;
    };
    for (const char* part : {"Top", "Bottom", "Left", "Right"}) mask->base_.push_back({pane(part), 0.72f});
    mask->hollow_.push_back({pane("Hollow"), 0.72f});
    return mask;
}

void TutorialMask::Place(const glm::vec4& r) {
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.z, y1 = r.y + r.w;
    const glm::vec4 boxes[] = {{0, y1, 1, 1}, {0, 0, 1, y0}, {0, y0, x0, y1}, {x1, y0, 1, y1}, {x0, y0, x1, y1}};
    for (int i = 0; i < 5; ++i) {
        ui::Image* img = i < 4 ? base_[size_t(i)].image.get() : hollow_[0].image.get();
        if (!img) continue;
        if (auto* rt = img->GetComponent<ui::RectTransform>()) {
            rt->anchorMin = {boxes[i].x, boxes[i].y};
            rt->anchorMax = {boxes[i].z, boxes[i].w};
            rt->anchoredPosition = {0, 0};
            rt->sizeDelta = {0, 0};
        }
    }
}

void TutorialMask::LateUpdate() {
    if (hole)
        if (auto r = hole()) Place(*r);
    for (Part& p : base_)
        if (p.image) p.image->color.a = p.full * std::clamp(baseAlpha, 0.0f, 1.0f);
    // The hollow shows only where the dim does: it closes the highlighted area over with the same dark.
    for (Part& p : hollow_)
        if (p.image) p.image->color.a = p.full * std::clamp(hollowAlpha * baseAlpha, 0.0f, 1.0f);
}

float MaskFadeStep(float value, float rate, float target, float dt) {
    float next = value + rate * dt;
    return rate >= 0.0f ? std::min(next, target) : std::max(next, target);
}

engine::Routine MaskAlphaChanger(engine::Ref<TutorialMask> mask, float TutorialMask::*property, float animateTime,
                                 float target, float wait) {
    co_await engine::Wait(wait);
    if (!mask) co_return;
    float value = (*mask).*property;
    if (animateTime <= 0.0f) {
        (*mask).*property = target;
        co_return;
    }
    const float rate = (target - value) / animateTime;
    for (float elapsed = 0.0f; elapsed < animateTime; elapsed += engine::Time::deltaTime) {
        if (!mask) co_return;
        (*mask).*property = value;
        value = MaskFadeStep(value, rate, target, engine::Time::deltaTime);
        co_await engine::NextFrame();
    }
    if (mask) (*mask).*property = target;
}
