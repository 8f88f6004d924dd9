// Draws the special blade's emblem and badges with the UI's draw list.
#include "tops/SpecialBladeIcons.h"
#include "platform/core/Time.h"
#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;
ImVec2 Polar(ImVec2 c, float r, float radians) { return {c.x + r * std::cos(radians), c.y - r * std::sin(radians)}; }

// The round icon's centre and radius in the element's box; false when the box is empty.
bool Round(const engine::ui::DrawContext& ctx, ImVec2& c, float& R) {
    ImVec2 mn, mx;
    ctx.ToImGui(ctx.placement.screenRect(), mn, mx);
    if (mx.x <= mn.x || mx.y <= mn.y) return false;
    c = {(mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f};
    R = std::min(mx.x - mn.x, mx.y - mn.y) * 0.5f;
    return true;
}
}  // namespace

void BladeEmblem::Draw(const engine::ui::DrawContext& ctx) {
    ImVec2 c;
    float R = 0.0f;
    if (!Round(ctx, c, R)) return;
    const float turn = (angle + spinDegreesPerSecond * static_cast<float>(engine::Time::unscaledTime)) * kPi / 180.0f;
    ImDrawList* list = ctx.list;
    const ImU32 steel = ctx.Color({0.86f, 0.9f, 0.96f, 1.0f}), edge = ctx.Color({0.55f, 0.62f, 0.74f, 1.0f});
    const ImU32 shadow = ctx.Color({0.08f, 0.1f, 0.16f, 0.35f});
    // Four curved edges: each a sweep from the hub out to a hooked tip, drawn as two triangles so the
    // leading side reads sharp and the trailing side shaded.
    for (int pass = 0; pass < 2; ++pass) {
        const ImVec2 off = pass == 0 ? ImVec2(ctx.Px(4.0f), ctx.Px(6.0f)) : ImVec2(0.0f, 0.0f);
        for (int k = 0; k < 4; ++k) {
            const float a = turn + static_cast<float>(k) * kPi * 0.5f;
            ImVec2 hubL = Polar(c, R * 0.3f, a - 0.55f), hubR = Polar(c, R * 0.3f, a + 0.55f);
            ImVec2 tip = Polar(c, R, a + 0.38f), mid = Polar(c, R * 0.7f, a - 0.12f);
            auto o = [&](ImVec2 p) { return ImVec2(p.x + off.x, p.y + off.y); };
            if (pass == 0) {
                list->AddTriangleFilled(o(hubL), o(mid), o(tip), shadow);
                list->AddTriangleFilled(o(hubL), o(tip), o(hubR), shadow);
            } else {
                list->AddTriangleFilled(hubL, mid, tip, edge);
                list->AddTriangleFilled(hubL, tip, hubR, steel);
            }
        }
    }
    list->AddCircleFilled(c, R * 0.34f, ctx.Color({0.1f, 0.11f, 0.14f, 1.0f}), 28);
    list->AddCircleFilled(c, R * 0.27f, ctx.Color({1.0f, 0.78f, 0.24f, 1.0f}), 28);
    list->AddCircleFilled({c.x - R * 0.07f, c.y - R * 0.08f}, R * 0.09f, ctx.Color({1.0f, 0.95f, 0.75f, 1.0f}), 16);
}

void BladeBadge::Draw(const engine::ui::DrawContext& ctx) {
    ImVec2 c;
    float R = 0.0f;
    if (!Round(ctx, c, R)) return;
    ImDrawList* list = ctx.list;
    const ImU32 white = ctx.Color({1.0f, 1.0f, 1.0f, 1.0f});
    list->AddCircleFilled(c, R, ctx.Color({0.1f, 0.11f, 0.14f, 1.0f}), 32);
    const glm::vec4 fill = icon == BladeBadgeIcon::Video ? glm::vec4(0.94f, 0.29f, 0.29f, 1.0f) : glm::vec4(0.24f, 0.8f, 0.35f, 1.0f);
    list->AddCircleFilled(c, R * 0.84f, ctx.Color(fill * color), 32);
    if (icon == BladeBadgeIcon::Play) {
        list->AddTriangleFilled({c.x - R * 0.28f, c.y - R * 0.4f}, {c.x + R * 0.45f, c.y}, {c.x - R * 0.28f, c.y + R * 0.4f}, white);
        return;
    }
    // A film camera: its body with a play mark, and the lens wedge on its right.
    const ImVec2 bmn{c.x - R * 0.5f, c.y - R * 0.3f}, bmx{c.x + R * 0.18f, c.y + R * 0.3f};
    list->AddRectFilled(bmn, bmx, white, R * 0.1f);
    list->AddTriangleFilled({c.x + R * 0.14f, c.y}, {c.x + R * 0.52f, c.y - R * 0.3f}, {c.x + R * 0.52f, c.y + R * 0.3f}, white);
    list->AddTriangleFilled({c.x - R * 0.26f, c.y - R * 0.16f}, {c.x + R * 0.02f, c.y}, {c.x - R * 0.26f, c.y + R * 0.16f},
                            ctx.Color(fill * color));
}
