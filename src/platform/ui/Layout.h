// Rectangles, colours and the placement math shared by layout, hit-testing and drawing.
#pragma once
#include <glm/glm.hpp>
#include <cstdint>

namespace engine {
class Transform;
}

namespace engine::ui {

class RectTransform;

// An axis-aligned rectangle; y grows upward like the screen.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    float x() const { return min.x; }
    float y() const { return min.y; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect Intersect(const Rect& o) const { return {glm::max(min, o.min), glm::max(glm::max(min, o.min), glm::min(max, o.max))}; }
};

// 0xRRGGBB to a colour with components in 0..1.
inline glm::vec4 Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}

// Where an element sits: its own rectangle in its local units (children lay out inside it) and the
// affine map from those units to viewport pixels (origin bottom-left).
struct Placement {
    Rect local;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 ToScreen(glm::vec2 p) const { return offset + scale * p; }
    Rect ToScreen(const Rect& r) const {
        glm::vec2 a = ToScreen(r.min), b = ToScreen(r.max);
        return {glm::min(a, b), glm::max(a, b)};
    }
    Rect screenRect() const { return ToScreen(local); }
    // Shrinks or grows the drawing about a screen point (press feedback) without touching layout.
    Placement ScaledAbout(glm::vec2 screenPoint, float factor) const {
        return {local, screenPoint + factor * (offset - screenPoint), scale * factor};
    }
};

// Places a child inside its parent: anchors, pivot, anchored position and size delta from the
// RectTransform, plus the Transform's local x/y as an extra offset (so move tweens slide UI) and
// its local scale about the pivot. Without a RectTransform the child fills its parent.
Placement PlaceChild(const Placement& parent, const RectTransform* rt, const Transform& t);

}  // namespace engine::ui
