// A scroll view: drags its content (vertically by default) with inertia, keeps it in range and clips it.
#pragma once
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect : public Selectable {
public:
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    bool clipping = true;            // children are drawn and hit only inside the view
    float decelerationRate = 0.135f; // share of the velocity kept after one second
    glm::vec2 velocity{0.0f};        // content units per second

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e, bool inside) override;
    bool HandlesDrag() const override { return true; }

    // Per UI frame on real time (menus scroll while the game is paused): inertia, then the range.
    void Tick(float unscaledDt);
    // Every scroll view that is active and enabled now.
    static const std::vector<ScrollRect*>& Live();

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec2 ContentUnitsPerPixel() const;
    void KeepInRange();
};

}  // namespace engine::ui
