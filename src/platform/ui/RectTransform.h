// Layout of a UI element inside its parent: anchors, pivot, position and size in reference pixels.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Layout.h"

namespace engine::ui {

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};  // pivot relative to the anchors' reference point
    glm::vec2 sizeDelta{100.0f};       // size beyond the anchors' span (the size itself when anchors meet)

    // The element's rectangle relative to its pivot, in canvas units (x, y = -pivot * size).
    Rect rect() const;
    // Where the element is on screen now, in viewport pixels (origin bottom-left), scales included.
    Rect screenRect() const;
    // Full placement (computed fresh from the hierarchy, so it is right even before a UI frame ran).
    Placement placement() const;

    void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin = min; anchorMax = max; }
    // Stretches over the parent with margins (left, bottom, right, top) in canvas units.
    void Stretch(glm::vec4 margins = glm::vec4(0.0f));

};

}  // namespace engine::ui
