// Anchor and pivot math, and the walk from an element up to its canvas for fresh placements.
#include "platform/ui/RectTransform.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include <vector>

namespace engine::ui {

Placement PlaceChild(const Placement& parent, const RectTransform* rt, const Transform& t) {
    if (!rt) return parent;
    const Rect& p = parent.local;
    glm::vec2 aMin = p.min + rt->anchorMin * p.size();
    glm::vec2 aMax = p.min + rt->anchorMax * p.size();
    glm::vec2 size = (aMax - aMin) + rt->sizeDelta;
    glm::vec2 pivotPos = glm::mix(aMin, aMax, rt->pivot) + rt->anchoredPosition + glm::vec2(t.localPosition());
    Placement out;
    out.local.min = pivotPos - rt->pivot * size;
    out.local.max = out.local.min + size;
    // The child's units map into the parent's by scaling about the pivot, then through the parent's map.
    glm::vec2 s = glm::vec2(t.localScale());
    out.offset = parent.offset + parent.scale * (pivotPos * (1.0f - s));
    out.scale = parent.scale * s;
    return out;
}

Placement RectTransform::placement() const {
    std::vector<const GameObject*> chain;
    const Canvas* root = Canvas::RootOf(gameObject());
    for (const Transform* t = &transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    Placement pl;
    size_t start = chain.size();  // index of the first element below the root
    if (root) {
        root->RootPlacement(pl);
        while (start > 0 && chain[start - 1] != &root->gameObject()) --start;
        --start;  // skip the canvas itself: its rect is the root rect
    } else {
        // Not under a canvas: lay out against the bare viewport, one pixel per unit.
        pl.local = {glm::vec2(0.0f), glm::vec2(float(Screen::width), float(Screen::height))};
    }
    for (size_t i = start; i-- > 0;) {
        const GameObject* go = chain[i];
        pl = PlaceChild(pl, go->GetComponent<RectTransform>(), go->transform());
    }
    return pl;
}

Rect RectTransform::rect() const {
    Placement pl = placement();
    glm::vec2 size = pl.local.size();
    glm::vec2 lo = -pivot * size;
    return {lo, lo + size};
}

Rect RectTransform::screenRect() const { return placement().screenRect(); }

void RectTransform::Stretch(glm::vec4 m) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    sizeDelta = {-(m.x + m.z), -(m.y + m.w)};
    anchoredPosition = {(m.x - m.z) * 0.5f, (m.y - m.w) * 0.5f};
}

}  // namespace engine::ui
