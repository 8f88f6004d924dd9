// Shape geometry: every icon is built from rectangles, circles, arcs and triangles inside its box.
#include "platform/ui/Shapes.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {
namespace {

constexpr float kPi = 3.14159265f;

ImVec2 Lerp(ImVec2 a, ImVec2 b, float tx, float ty) { return {a.x + (b.x - a.x) * tx, a.y + (b.y - a.y) * ty}; }

// Points in the unit box (0..1, y down) to the shape's box.
struct Box {
    ImVec2 min, max;
    ImVec2 operator()(float x, float y) const { return Lerp(min, max, x, y); }
    float w() const { return max.x - min.x; }
    float h() const { return max.y - min.y; }
    float side() const { return std::min(w(), h()); }
    ImVec2 c() const { return (*this)(0.5f, 0.5f); }
};

// The largest centred square, so icons keep their proportions in any box.
Box Square(ImVec2 min, ImVec2 max) {
    Box b{min, max};
    float s = b.side();
    ImVec2 c = b.c();
    return {{c.x - s * 0.5f, c.y - s * 0.5f}, {c.x + s * 0.5f, c.y + s * 0.5f}};
}

ImU32 WithAlphaOf(ImU32 rgb, ImU32 alphaSource) {
    return (rgb & ~IM_COL32_A_MASK) | (alphaSource & IM_COL32_A_MASK);
}

void Star(ImDrawList* l, ImVec2 c, float r, ImU32 col) {
    ImVec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + float(i) * kPi / 5;
        float rr = (i % 2 == 0) ? r : r * 0.45f;
        pts[i] = {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
    }
    // A star is not convex: fan it from the centre.
    for (int i = 0; i < 10; ++i) l->AddTriangleFilled(c, pts[i], pts[(i + 1) % 10], col);
}

void Arrow(ImDrawList* l, const Box& b, ImU32 col, float angle) {
    float rad = -angle * kPi / 180.0f;  // ImGui's y points down, so counter-clockwise is negative
    float cs = std::cos(rad), sn = std::sin(rad);
    ImVec2 c = b.c();
    float s = b.side() * 0.5f;
    auto P = [&](float x, float y) { return ImVec2(c.x + (x * cs - y * sn) * s, c.y + (x * sn + y * cs) * s); };
    l->AddQuadFilled(P(-0.9f, -0.22f), P(0.1f, -0.22f), P(0.1f, 0.22f), P(-0.9f, 0.22f), col);
    l->AddTriangleFilled(P(0.0f, -0.7f), P(0.95f, 0.0f), P(0.0f, 0.7f), col);
}

void Gear(ImDrawList* l, const Box& b, ImU32 col) {
    ImVec2 c = b.c();
    float r = b.side() * 0.5f;
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * kPi / 4;
        float cs = std::cos(a), sn = std::sin(a);
        auto P = [&](float along, float across) {
            return ImVec2(c.x + cs * along - sn * across, c.y + sn * along + cs * across);
        };
        float hw = r * 0.16f;
        l->AddQuadFilled(P(r * 0.55f, -hw), P(r, -hw * 0.8f), P(r, hw * 0.8f), P(r * 0.55f, hw), col);
    }
    l->AddCircle(c, r * 0.5f, col, 32, r * 0.32f);
}

// Fills the convex, clockwise outline (ImGui's path order) except the box inside it: a band between the
// outline and the box, edged like ImGui's own anti-aliased fill (half a fringe inside the outline at
// full colour, half outside at none), so the visible pixels come out as AddConvexPolyFilled's would.
void FillConvexAround(ImDrawList* l, const ImVector<ImVec2>& path, ImU32 col, ImVec2 boxMin, ImVec2 boxMax) {
    const int n = path.Size;
    const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
    const bool aa = (l->Flags & ImDrawListFlags_AntiAliasedFill) != 0;
    const ImU32 clear = col & ~IM_COL32_A_MASK;
    std::vector<ImVec2> normals(static_cast<std::size_t>(n));
    for (int i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        float dx = path[i1].x - path[i0].x, dy = path[i1].y - path[i0].y;
        const float d2 = dx * dx + dy * dy;
        if (d2 > 0.0f) {
            const float inv = 1.0f / std::sqrt(d2);
            dx *= inv;
            dy *= inv;
        }
        normals[size_t(i0)] = {dy, -dx};
    }
    // Per point: the fringe's inner and outer edge, and the point's nearest spot on the box.
    const int perPoint = aa ? 3 : 2;
    l->PrimReserve(n * (aa ? 12 : 6), n * perPoint);
    const ImDrawIdx base = ImDrawIdx(l->_VtxCurrentIdx);
    for (int i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        ImVec2 dm{(normals[size_t(i0)].x + normals[size_t(i1)].x) * 0.5f, (normals[size_t(i0)].y + normals[size_t(i1)].y) * 0.5f};
        const float d2 = dm.x * dm.x + dm.y * dm.y;
        if (d2 > 0.000001f) {
            const float inv = std::min(1.0f / d2, 100.0f);  // sharp corners get a bounded mitre
            dm.x *= inv;
            dm.y *= inv;
        }
        const float half = aa ? l->_FringeScale * 0.5f : 0.0f;
        const ImVec2 p = path[i1];
        const ImVec2 onBox{std::clamp(p.x, boxMin.x, boxMax.x), std::clamp(p.y, boxMin.y, boxMax.y)};
        l->PrimWriteVtx({p.x - dm.x * half, p.y - dm.y * half}, uv, col);
        l->PrimWriteVtx(onBox, uv, col);
        if (aa) l->PrimWriteVtx({p.x + dm.x * half, p.y + dm.y * half}, uv, clear);
    }
    for (int i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        const ImDrawIdx e0 = ImDrawIdx(base + i0 * perPoint), e1 = ImDrawIdx(base + i1 * perPoint);
        // The band: edge to box, quad by quad.
        l->PrimWriteIdx(e0);
        l->PrimWriteIdx(e1);
        l->PrimWriteIdx(ImDrawIdx(e1 + 1));
        l->PrimWriteIdx(e0);
        l->PrimWriteIdx(ImDrawIdx(e1 + 1));
        l->PrimWriteIdx(ImDrawIdx(e0 + 1));
        if (!aa) continue;
        // The fringe: inner edge to outer edge.
        l->PrimWriteIdx(e0);
        l->PrimWriteIdx(ImDrawIdx(e0 + 2));
        l->PrimWriteIdx(ImDrawIdx(e1 + 2));
        l->PrimWriteIdx(e0);
        l->PrimWriteIdx(ImDrawIdx(e1 + 2));
        l->PrimWriteIdx(e1);
    }
}

}  // namespace

bool DrawShapeAround(ImDrawList* l, Shape shape, ImVec2 min, ImVec2 max, ImU32 col, float rounding, ImVec2 coverMin,
                     ImVec2 coverMax) {
    if ((col & IM_COL32_A_MASK) == 0) return true;
    Box box{min, max};
    // The box must sit inside the shape's straight part (inside its corners' rounding), or the band
    // between outline and box would fold.
    float inset = 1.0f;
    switch (shape) {
    case Shape::Rect: break;
    case Shape::RoundedRect: inset += std::min(rounding, box.side() * 0.5f); break;
    case Shape::Circle: {
        // A circle's straight part is the square inside it.
        const Box sq = Square(min, max);
        const float h = sq.side() * 0.5f * 0.7071f - 1.0f;
        const ImVec2 c = sq.c();
        coverMin = {std::max(coverMin.x, c.x - h), std::max(coverMin.y, c.y - h)};
        coverMax = {std::min(coverMax.x, c.x + h), std::min(coverMax.y, c.y + h)};
        inset = 0.0f;
        break;
    }
    default: DrawShape(l, shape, min, max, col, rounding, 0.0f); return false;
    }
    coverMin = {std::max(coverMin.x, min.x + inset), std::max(coverMin.y, min.y + inset)};
    coverMax = {std::min(coverMax.x, max.x - inset), std::min(coverMax.y, max.y - inset)};
    if (coverMax.x - coverMin.x < 2.0f || coverMax.y - coverMin.y < 2.0f) {
        DrawShape(l, shape, min, max, col, rounding, 0.0f);
        return false;
    }
    if (shape == Shape::Circle) {
        // As AddCircleFilled lays out its 48 segments.
        const Box sq = Square(min, max);
        l->PathArcTo(sq.c(), sq.side() * 0.5f, 0.0f, 2.0f * kPi * 47.0f / 48.0f, 47);
    } else {
        const float r = shape == Shape::RoundedRect ? std::min(rounding, box.side() * 0.5f) : 0.0f;
        if (r <= 0.0f) {
            // AddRectFilled draws an unrounded rectangle without a fringe; so does the band.
            const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
            const ImVec2 o[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
            const ImVec2 in[4] = {coverMin, {coverMax.x, coverMin.y}, coverMax, {coverMin.x, coverMax.y}};
            l->PrimReserve(24, 8);
            const ImDrawIdx base = ImDrawIdx(l->_VtxCurrentIdx);
            for (int i = 0; i < 4; ++i) {
                l->PrimWriteVtx(o[i], uv, col);
                l->PrimWriteVtx(in[i], uv, col);
            }
            for (int i = 0; i < 4; ++i) {
                const ImDrawIdx a = ImDrawIdx(base + 2 * i), b = ImDrawIdx(base + 2 * ((i + 1) % 4));
                const ImDrawIdx idx[6] = {a, b, ImDrawIdx(b + 1), a, ImDrawIdx(b + 1), ImDrawIdx(a + 1)};
                for (ImDrawIdx k : idx) l->PrimWriteIdx(k);
            }
            return true;
        }
        l->PathRect(min, max, r);
    }
    FillConvexAround(l, l->_Path, col, coverMin, coverMax);
    l->PathClear();
    return true;
}

ImU32 Shade(ImU32 color, float f) {
    auto ch = [&](int shift) {
        float v = float((color >> shift) & 0xFF) * f;
        return static_cast<ImU32>(std::clamp(v, 0.0f, 255.0f)) << shift;
    };
    return ch(IM_COL32_R_SHIFT) | ch(IM_COL32_G_SHIFT) | ch(IM_COL32_B_SHIFT) | (color & IM_COL32_A_MASK);
}

void DrawShape(ImDrawList* l, Shape shape, ImVec2 min, ImVec2 max, ImU32 col, float rounding, float angle) {
    Box box{min, max};
    Box sq = Square(min, max);
    ImVec2 c = sq.c();
    float r = sq.side() * 0.5f;
    ImU32 dark = Shade(col, 0.7f);
    ImU32 white = WithAlphaOf(IM_COL32(255, 255, 255, 255), col);
    switch (shape) {
    case Shape::Rect:
        l->AddRectFilled(min, max, col);
        break;
    case Shape::RoundedRect:
        l->AddRectFilled(min, max, col, std::min(rounding, box.side() * 0.5f));
        break;
    case Shape::Circle:
        l->AddCircleFilled(c, r, col, 48);
        break;
    case Shape::Ring:
        l->AddCircle(c, r * 0.85f, col, 48, r * 0.3f);
        break;
    case Shape::Coin:
        // Gold face with an orange edge and an embossed inner rim.
        l->AddCircleFilled(c, r, WithAlphaOf(IM_COL32(0xE0, 0x8A, 0x1E, 255), col), 48);
        l->AddCircleFilled(c, r * 0.84f, col, 48);
        l->AddCircle(c, r * 0.62f, Shade(col, 0.85f), 48, r * 0.08f);
        l->AddRectFilled(sq(0.45f, 0.32f), sq(0.55f, 0.68f), Shade(col, 0.85f), r * 0.05f);
        break;
    case Shape::Chest:
        l->AddRectFilled(sq(0.05f, 0.2f), sq(0.95f, 0.9f), col, r * 0.12f);
        l->AddRectFilled(sq(0.05f, 0.2f), sq(0.95f, 0.45f), dark, r * 0.12f);
        l->AddRectFilled(sq(0.05f, 0.45f), sq(0.95f, 0.52f), Shade(col, 0.5f));
        l->AddRectFilled(sq(0.42f, 0.38f), sq(0.58f, 0.62f), WithAlphaOf(IM_COL32(0xFF, 0xC8, 0x3D, 255), col), r * 0.04f);
        break;
    case Shape::Star:
        Star(l, sq(0.5f, 0.53f), r, col);
        break;
    case Shape::Trophy:
        l->AddCircle(sq(0.2f, 0.32f), r * 0.2f, col, 24, r * 0.08f);
        l->AddCircle(sq(0.8f, 0.32f), r * 0.2f, col, 24, r * 0.08f);
        l->PathArcTo(sq(0.5f, 0.2f), r * 0.6f, 0.0f, kPi, 24);  // the cup's bowl
        l->PathFillConvex(col);
        l->AddRectFilled(sq(0.2f, 0.08f), sq(0.8f, 0.2f), col);
        l->AddRectFilled(sq(0.44f, 0.5f), sq(0.56f, 0.78f), col);
        l->AddRectFilled(sq(0.25f, 0.78f), sq(0.75f, 0.92f), dark, r * 0.04f);
        break;
    case Shape::Arrow:
        Arrow(l, sq, col, angle);
        break;
    case Shape::Check: {
        ImVec2 pts[3] = {sq(0.12f, 0.52f), sq(0.4f, 0.8f), sq(0.9f, 0.22f)};
        l->AddPolyline(pts, 3, col, ImDrawFlags_None, r * 0.22f);
        break;
    }
    case Shape::Cross:
        l->AddLine(sq(0.18f, 0.18f), sq(0.82f, 0.82f), col, r * 0.22f);
        l->AddLine(sq(0.82f, 0.18f), sq(0.18f, 0.82f), col, r * 0.22f);
        break;
    case Shape::Gear:
        Gear(l, sq, col);
        break;
    case Shape::Lock:
        l->PathArcTo(sq(0.5f, 0.42f), r * 0.32f, kPi, 2 * kPi, 20);  // the shackle
        l->PathStroke(col, ImDrawFlags_None, r * 0.14f);
        l->AddLine(sq(0.18f, 0.42f), sq(0.18f, 0.5f), col, r * 0.14f);
        l->AddLine(sq(0.82f, 0.42f), sq(0.82f, 0.5f), col, r * 0.14f);
        l->AddRectFilled(sq(0.1f, 0.48f), sq(0.9f, 0.95f), col, r * 0.12f);
        l->AddCircleFilled(sq(0.5f, 0.66f), r * 0.1f, dark, 16);
        l->AddRectFilled(sq(0.46f, 0.68f), sq(0.54f, 0.82f), dark);
        break;
    case Shape::Play:
        // The "watch a video" badge: a rounded screen with a white play triangle.
        l->AddRectFilled(box.min, box.max, col, std::min(rounding > 0 ? rounding : r * 0.3f, box.side() * 0.5f));
        l->AddTriangleFilled(sq(0.36f, 0.25f), sq(0.76f, 0.5f), sq(0.36f, 0.75f), white);
        break;
    }
}

}  // namespace engine::ui
