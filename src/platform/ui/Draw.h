// What a UI component needs to draw itself: the ImGui draw list, its placement and inherited alpha.
#pragma once
#include "platform/ui/Layout.h"
#include <imgui.h>

namespace engine::ui {

struct DrawContext {
    ImDrawList* list = nullptr;
    Placement placement;          // visual placement (press feedback applied)
    float alpha = 1.0f;           // product of the canvas groups above
    glm::vec4 tint{1.0f};         // a button's press or disabled tint for the graphics on its object
    // Viewport pixels to ImGui display coordinates (top-left origin, window points).
    // A box (ImGui coordinates) that an opaque image drawn later covers: what falls inside it need not be
    // drawn (a panel's dim under its card).
    bool hidden = false;
    ImVec2 hiddenMin, hiddenMax;
    glm::vec2 viewportOrigin{0.0f};
    float windowHeight = 0.0f;
    float pointScale = 1.0f;

    ImVec2 ToImGui(glm::vec2 screenPx) const {
        return {(viewportOrigin.x + screenPx.x) * pointScale, (windowHeight - viewportOrigin.y - screenPx.y) * pointScale};
    }
    // A screen rectangle as ImGui min (top-left) and max (bottom-right).
    void ToImGui(const Rect& r, ImVec2& outMin, ImVec2& outMax) const {
        ImVec2 a = ToImGui(r.min), b = ToImGui(r.max);
        outMin = {a.x, b.y};
        outMax = {b.x, a.y};
    }
    // Canvas units to ImGui pixels (vertical scale, so sizes follow the reference height).
    float Px(float units) const { return units * placement.scale.y * pointScale; }
    ImU32 Color(glm::vec4 c) const {
        c *= tint;
        c.a *= alpha;
        return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, glm::clamp(c.a, 0.0f, 1.0f)));
    }
};

// Anything on a UI object that draws (graphics, and controls with their own visuals).
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(const DrawContext& ctx) = 0;
};

}  // namespace engine::ui
