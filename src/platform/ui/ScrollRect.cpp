// Scroll view dragging, inertia and the clamp that keeps the content covering the view.
#include "platform/ui/ScrollRect.h"
#include "platform/render/Registry.h"
#include "platform/core/Time.h"
#include <cmath>

namespace engine::ui {

glm::vec2 ScrollRect::ContentUnitsPerPixel() const {
    RectTransform* c = content.get();
    if (!c) return glm::vec2(0.0f);
    // The content moves in its parent's units: its own scale divided by its local scale.
    glm::vec2 s = c->placement().scale / glm::max(glm::abs(glm::vec2(c->transform().localScale())), glm::vec2(1e-6f));
    return {s.x != 0.0f ? 1.0f / s.x : 0.0f, s.y != 0.0f ? 1.0f / s.y : 0.0f};
}

// Listed while enabled and active, like the canvases.
const std::vector<ScrollRect*>& ScrollRect::Live() { return Registry<ScrollRect>::All(); }
void ScrollRect::OnEnable() { Registry<ScrollRect>::Add(this); }
void ScrollRect::OnDisable() {
    Selectable::OnDisable();
    Registry<ScrollRect>::Remove(this);
}

void ScrollRect::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    velocity = glm::vec2(0.0f);
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!pressed_ || !c) return;
    glm::vec2 d = e.delta * ContentUnitsPerPixel();
    if (!horizontal) d.x = 0.0f;
    if (!vertical) d.y = 0.0f;
    c->anchoredPosition += d;
    float dt = Time::unscaledDeltaTime;
    if (dt > 0.0f) velocity = glm::mix(velocity, d / dt, 0.5f);  // smoothed, so one jerky frame does not fling
    KeepInRange();
}

void ScrollRect::OnPointerUp(const PointerEvent& e, bool inside) {
    Selectable::OnPointerUp(e, inside);
    if (!inertia) velocity = glm::vec2(0.0f);
}

void ScrollRect::Tick(float dt) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!pressed_ && inertia && dt > 0.0f && velocity != glm::vec2(0.0f)) {
        c->anchoredPosition += velocity * dt;
        velocity *= std::pow(decelerationRate, dt);
        if (glm::length(velocity) < 1.0f) velocity = glm::vec2(0.0f);
    }
    KeepInRange();
}

void ScrollRect::KeepInRange() {
    RectTransform* c = content.get();
    auto* self = GetComponent<RectTransform>();
    if (!c || !self) return;
    Rect view = self->screenRect();
    Rect r = c->screenRect();
    glm::vec2 upp = ContentUnitsPerPixel();
    // Content smaller than the view sits at the top (or left); larger content may not expose a gap.
    auto fix = [](float viewLo, float viewHi, float lo, float hi, bool alignHigh) {
        if (hi - lo <= viewHi - viewLo) return alignHigh ? viewHi - hi : viewLo - lo;
        if (alignHigh ? hi < viewHi : lo > viewLo) return alignHigh ? viewHi - hi : viewLo - lo;
        if (alignHigh ? lo > viewLo : hi < viewHi) return alignHigh ? viewLo - lo : viewHi - hi;
        return 0.0f;
    };
    if (vertical) {
        float d = fix(view.min.y, view.max.y, r.min.y, r.max.y, true);
        if (d != 0.0f) {
            c->anchoredPosition.y += d * upp.y;
            velocity.y = 0.0f;
        }
    }
    if (horizontal) {
        float d = fix(view.min.x, view.max.x, r.min.x, r.max.x, false);
        if (d != 0.0f) {
            c->anchoredPosition.x += d * upp.x;
            velocity.x = 0.0f;
        }
    }
}

}  // namespace engine::ui
