// Shape geometry: every icon is built from rectangles, circles, arcs and triangles inside its box.
#include "platform/ui/Shapes.h"
#include <algorithm>
#include <cmath>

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

}  // namespace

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
