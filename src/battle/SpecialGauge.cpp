// Draws the special attack's gauge and ready glow with the UI's draw list.
#include "battle/SpecialGauge.h"
#include "platform/core/Time.h"
#include <algorithm>
#include <cmath>

namespace {
// A lightning mark in the box: the symbol of the burst, on the gauge and the button alike.
void Bolt(ImDrawList* list, ImVec2 mn, ImVec2 mx, ImU32 col) {
    auto P = [&](float x, float y) { return ImVec2(mn.x + (mx.x - mn.x) * x, mn.y + (mx.y - mn.y) * y); };
    list->AddTriangleFilled(P(0.62f, 0.0f), P(0.18f, 0.58f), P(0.52f, 0.58f), col);
    list->AddTriangleFilled(P(0.48f, 0.42f), P(0.82f, 0.42f), P(0.38f, 1.0f), col);
    list->AddQuadFilled(P(0.40f, 0.42f), P(0.60f, 0.42f), P(0.58f, 0.58f), P(0.38f, 0.58f), col);
}
}  // namespace

void SpecialGauge::Draw(const engine::ui::DrawContext& ctx) {
    ImVec2 mn, mx;
    ctx.ToImGui(ctx.placement.screenRect(), mn, mx);
    if (mx.x <= mn.x || mx.y <= mn.y) return;
    const float h = mx.y - mn.y;
    const float r = h * 0.5f;
    ImDrawList* list = ctx.list;
    // Frame: a dark outline and a deep trough.
    list->AddRectFilled({mn.x - h * 0.08f, mn.y - h * 0.08f}, {mx.x + h * 0.08f, mx.y + h * 0.08f},
                        ctx.Color({0.1f, 0.11f, 0.14f, 0.9f}), r + h * 0.08f);
    list->AddRectFilled(mn, mx, ctx.Color({0.2f, 0.23f, 0.32f, 1.0f}), r);
    // The fill: warm orange to gold, a light band on top so it reads as glossy.
    const float shown = std::clamp(specialPercent, 0.0f, 1.0f);
    if (shown > 0.0f) {
        ImVec2 fmx{mn.x + std::max(h, (mx.x - mn.x) * shown), mx.y};
        list->PushClipRect(mn, fmx, true);
        const float flicker = burning ? 0.5f + 0.5f * static_cast<float>(std::sin(engine::Time::unscaledTime * 20.0)) : 0.0f;
        const ImU32 left = burning ? ctx.Color({1.0f, 0.16f + 0.1f * flicker, 0.1f, 1.0f}) : ctx.Color({1.0f, 0.45f, 0.12f, 1.0f});
        const ImU32 right = burning ? ctx.Color({1.0f, 0.6f + 0.2f * flicker, 0.2f, 1.0f}) : ctx.Color({1.0f, 0.83f, 0.24f, 1.0f});
        list->AddRectFilledMultiColor(mn, fmx, left, right, right, left);
        list->AddRectFilled({mn.x + r * 0.5f, mn.y + h * 0.12f}, {fmx.x - r * 0.5f, mn.y + h * 0.34f},
                            ctx.Color({1.0f, 1.0f, 1.0f, 0.35f}), h * 0.1f);
        // The grey flash of a fresh gain fades as the animation settles.
        if (grayHitColPow > 0.0f)
            list->AddRectFilled(mn, fmx, ctx.Color({0.92f, 0.92f, 0.95f, 0.75f * std::clamp(grayHitColPow, 0.0f, 1.0f)}), r);
        list->PopClipRect();
        // Rounded ends the clip cut square are drawn over by the frame's rim.
    }
    list->AddRect(mn, mx, ctx.Color({1.0f, 1.0f, 1.0f, 0.9f}), r, 0, ctx.Px(5.0f));
    // The bolt sits in a gold disc at the gauge's head.
    const ImVec2 c{mn.x, (mn.y + mx.y) * 0.5f};
    const float d = h * 0.78f;
    list->AddCircleFilled(c, d, ctx.Color({0.1f, 0.11f, 0.14f, 0.95f}), 32);
    list->AddCircleFilled(c, d * 0.86f, ctx.Color({1.0f, 0.78f, 0.2f, 1.0f}), 32);
    Bolt(list, {c.x - d * 0.5f, c.y - d * 0.62f}, {c.x + d * 0.5f, c.y + d * 0.62f}, ctx.Color({1.0f, 1.0f, 1.0f, 1.0f}));
}

void SpecialGlow::Play() { playedAt_ = engine::Time::unscaledTime; }

void SpecialGlow::Draw(const engine::ui::DrawContext& ctx) {
    ImVec2 mn, mx;
    ctx.ToImGui(ctx.placement.screenRect(), mn, mx);
    if (mx.x <= mn.x || mx.y <= mn.y) return;
    const double now = engine::Time::unscaledTime;
    const float pulse = 0.5f + 0.5f * static_cast<float>(std::sin(now * 6.0));
    const float grow = (mx.y - mn.y) * (0.06f + 0.05f * pulse);
    const float r = (mx.y - mn.y) * 0.5f;
    for (int i = 3; i >= 1; --i) {
        const float e = grow * static_cast<float>(i);
        ctx.list->AddRectFilled({mn.x - e, mn.y - e}, {mx.x + e, mx.y + e},
                                ctx.Color({1.0f, 0.8f, 0.25f, (0.16f + 0.1f * pulse) / static_cast<float>(i)}), r + e);
    }
    if (playedAt_ < 0.0) return;
    const float t = static_cast<float>((now - playedAt_) / std::max(0.05f, burstSeconds));
    if (t >= 1.0f) return;
    const float e = (mx.y - mn.y) * 0.9f * t;
    ctx.list->AddRect({mn.x - e, mn.y - e}, {mx.x + e, mx.y + e},
                      ctx.Color({1.0f, 0.95f, 0.6f, 1.0f - t}), r + e, 0, ctx.Px(10.0f * (1.0f - t) + 2.0f));
}

void SpecialBoltIcon::Draw(const engine::ui::DrawContext& ctx) {
    ImVec2 mn, mx;
    ctx.ToImGui(ctx.placement.screenRect(), mn, mx);
    if (mx.x <= mn.x || mx.y <= mn.y) return;
    const ImVec2 off{ctx.Px(4.0f), ctx.Px(5.0f)};
    Bolt(ctx.list, {mn.x + off.x, mn.y + off.y}, {mx.x + off.x, mx.y + off.y}, ctx.Color({0.1f, 0.11f, 0.14f, 0.5f}));
    Bolt(ctx.list, mn, mx, ctx.Color(color));
}
