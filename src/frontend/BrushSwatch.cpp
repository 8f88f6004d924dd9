// Each brush's stroke as pieces along a wave: size from its sphere size, colours from the wing look.
#include "frontend/BrushSwatch.h"
#include "tops/BrushTable.h"
#include "tops/WingTemplates.h"
#include <cmath>

namespace ui = engine::ui;

// Draws nine pieces along one full sine wave inside the graphic's screen rectangle, looking up the
// brush by name for its size and colour. An unknown brush keeps scale 1 and the plain line colour,
// and a rectangle of one pixel or less draws nothing.
void BrushSwatch::Draw(const ui::DrawContext& ctx) {
    ImVec2 mn, mx;
    ctx.ToImGui(ctx.placement.screenRect(), mn, mx);
    const float w = mx.x - mn.x, h = mx.y - mn.y;
    if (w <= 1.0f || h <= 1.0f) return;
    const WingLook& look = WingLook::Get();
    const auto row = BrushTable::Shipped().GetBrushDataDetail(brush);
    const float size = row ? static_cast<float>(row->sphereSize) / 100.0f : 1.0f;
    const bool star = brush == "Star", glass = brush == "Glass", rainbow = brush == "Rainbow";
    const int count = 9;
    // The tighter of width and height sets the radius before the brush scale: at 288 by 100, 288 /
    // 14.4 = 20 beats 22, and a sphereSize of 150 makes it 30.
    const float r = std::min(w / (count * 1.6f), h * 0.22f) * size;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / (count - 1);
        // Centres run from 12% to 88% of the width. Screen y grows downward, so subtracting the
        // sine puts the first hump on top.
        const ImVec2 c{mn.x + w * (0.12f + 0.76f * t), mn.y + h * (0.5f - 0.26f * std::sin(t * 6.2832f))};
        glm::vec4 col = look.lineColor;
        if (star) col = look.octahedronColor;
        if (glass) col = look.glassColor;
        if (rainbow && !look.rainbow.empty()) col = look.rainbow[static_cast<size_t>(i) % look.rainbow.size()];
        const ImU32 fill = ctx.Color(col);
        const ImU32 edge = ctx.Color(glm::vec4(glm::vec3(col) * 0.6f, col.a));
        if (star) {
            // The star brush builds its wing from octahedra: a diamond reads as one from above.
            ImVec2 p[4] = {{c.x, c.y - r * 1.35f}, {c.x + r, c.y}, {c.x, c.y + r * 1.35f}, {c.x - r, c.y}};
            ctx.list->AddConvexPolyFilled(p, 4, fill);
            ctx.list->AddPolyline(p, 4, edge, ImDrawFlags_Closed, std::max(1.0f, r * 0.18f));
            continue;
        }
        ctx.list->AddCircleFilled(c, r, fill, 20);
        ctx.list->AddCircle(c, r, edge, 20, std::max(1.0f, r * 0.14f));
        if (glass) ctx.list->AddCircleFilled({c.x - r * 0.35f, c.y - r * 0.35f}, r * 0.28f, ctx.Color(glm::vec4(1, 1, 1, 0.85f)), 12);
    }
}
