// Drawing of images (shadow, shape, fill) and of text blocks (wrap, alignment, best fit, outline).
#include "platform/ui/Graphics.h"
#include "platform/ui/Fonts.h"
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

namespace engine::ui {
namespace {

// Turns images and text blocks into ImGui draw-list calls. Each draw maps its rectangle through
// the DrawContext to ImGui pixels, where y grows downward. An image paints its shadow first and
// its body second, and the shadow leaves out the area that Covers reports as hidden under the
// body. Text is split into lines by LayOut, shrunk if best fit asks for it, then aligned and drawn
// line by line.
constexpr float kPi = 3.14159265f;

// The sweep starts at the top (-pi/2), and since y points down a positive angle runs clockwise. A
// clockwise fill of 0.25 sweeps pi/2 in 16 segments, from twelve to three o'clock.
void DrawRadialFill(ImDrawList* l, Shape shape, ImVec2 min, ImVec2 max, ImU32 col, float fill, bool clockwise) {
    ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    float w = max.x - min.x, h = max.y - min.y;
    bool round = shape == Shape::Circle || shape == Shape::Coin || shape == Shape::Ring;
    // For other shapes the radius is half the diagonal: a 60 by 80 box gives 50, the distance from
    // centre to corner.
    float r = round ? std::min(w, h) * 0.5f : 0.5f * std::sqrt(w * w + h * h);
    float a0 = -kPi / 2, sweep = fill * 2 * kPi * (clockwise ? 1.0f : -1.0f);
    int segments = std::max(3, int(64 * fill));
    if (shape == Shape::Ring) {
        // A stroke of 0.3r centred on 0.85r covers 0.7r to r, the same band DrawShape gives a full
        // ring.
        l->PathArcTo(c, r * 0.85f, a0, a0 + sweep, segments);
        l->PathStroke(col, ImDrawFlags_None, r * 0.3f);
        return;
    }
    // A rectangle's radial fill is a pie big enough to cover its corners, cut to the box.
    l->PushClipRect(min, max, true);
    for (int i = 0; i < segments; ++i) {
        float t0 = a0 + sweep * float(i) / float(segments), t1 = a0 + sweep * float(i + 1) / float(segments);
        l->AddTriangleFilled(c, {c.x + std::cos(t0) * r, c.y + std::sin(t0) * r},
                             {c.x + std::cos(t1) * r, c.y + std::sin(t1) * r}, col);
    }
    l->PopClipRect();
}

// The part of an opaque image's box its shape certainly paints (inside the corners and the edges'
// smoothing); false for shapes with gaps.
bool CoveredBox(Shape shape, ImVec2 mn, ImVec2 mx, float rounding, ImVec2& cmn, ImVec2& cmx) {
    const float side = std::min(mx.x - mn.x, mx.y - mn.y);
    if (shape == Shape::Circle) {
        const ImVec2 c{(mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f};
        // 0.7071 is half the side of the square inscribed in a unit circle; one more pixel keeps
        // clear of the smoothed edge. A 100 pixel circle gives h of about 34.4.
        const float h = side * 0.5f * 0.7071f - 1.0f;
        cmn = {c.x - h, c.y - h};
        cmx = {c.x + h, c.y + h};
        return h > 1.0f;
    }
    if (shape != Shape::Rect && shape != Shape::RoundedRect) return false;
    // A corner rounding of 12 gives an inset of 13 on each side. Callers must check the result,
    // because a box too small for its insets comes out inverted.
    const float inset = 1.0f + (shape == Shape::RoundedRect ? std::min(rounding, side * 0.5f) : 0.0f);
    cmn = {mn.x + inset, mn.y + inset};
    cmx = {mx.x - inset, mx.y - inset};
    return cmx.x > cmn.x && cmx.y > cmn.y;
}

using Line = std::pair<const char*, const char*>;

// The lines point into the string given to LayOut, so that string must stay alive and unchanged
// while the block is in use. Width and height are in pixels.
struct Block {
    std::vector<Line> lines;
    float width = 0.0f;
    float height = 0.0f;
};

Block LayOut(ImFont* font, float size, const std::string& text, float wrapWidth, bool wrap, float spacing) {
    Block b;
    const char* p = text.data();
    const char* end = p + text.size();
    // CalcWordWrapPositionA takes a factor relative to the font's own size, whereas CalcTextSizeA
    // below takes pixels.
    float scale = size / font->FontSize;
    // Running while p equals end keeps the blank line after a trailing newline: "a\n" yields two
    // lines.
    while (p <= end) {
        const char* nl = std::find(p, end, '\n');
        const char* s = p;
        if (!wrap || wrapWidth <= 0.0f) {
            b.lines.push_back({s, nl});
        } else {
            do {
                const char* brk = font->CalcWordWrapPositionA(scale, s, nl, wrapWidth);
                if (brk <= s) brk = s + 1;  // a single glyph wider than the box still has to go somewhere
                // On an empty line the step above lands past nl; pulling it back records a
                // zero-length line, so blank lines keep their height.
                if (brk > nl) brk = nl;
                b.lines.push_back({s, brk});
                s = brk;
                while (s < nl && *s == ' ') ++s;  // a wrapped line does not start with the break's space
            } while (s < nl);
        }
        if (nl == end) break;
        p = nl + 1;
    }
    for (auto& [s, e] : b.lines) b.width = std::max(b.width, font->CalcTextSizeA(size, FLT_MAX, 0.0f, s, e).x);
    b.height = size * spacing * float(b.lines.size());
    return b;
}

}  // namespace

void TextureImage::Draw(const DrawContext& ctx) {
    if (texture == 0) return;
    ImVec2 mn, mx;
    ctx.ToImGui(ctx.placement.screenRect(), mn, mx);
    if (mx.x <= mn.x || mx.y <= mn.y) return;
    // GL textures start at the bottom row.
    ctx.list->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)), mn, mx, ImVec2(0, 1), ImVec2(1, 0), ctx.Color(color));
}

bool Image::Covers(const DrawContext& ctx, ImVec2& cmn, ImVec2& cmx) const {
    // Tests the final colour from the context, so even an alpha of 254 counts as translucent.
    if (type != ImageType::Simple || ((ctx.Color(color) >> IM_COL32_A_SHIFT) & 0xFF) != 0xFF) return false;
    ImVec2 mn, mx;
    ctx.ToImGui(ctx.placement.screenRect(), mn, mx);
    return CoveredBox(shape, mn, mx, ctx.Px(cornerRadius), cmn, cmx);
}

void Image::Draw(const DrawContext& ctx) {
    ImU32 col = ctx.Color(color);
    // Returns before the shadow too, so a fully transparent image casts none.
    if (((col >> IM_COL32_A_SHIFT) & 0xFF) == 0) return;
    ImVec2 mn, mx;
    ctx.ToImGui(ctx.placement.screenRect(), mn, mx);
    if (mx.x <= mn.x || mx.y <= mn.y) return;
    float rounding = ctx.Px(cornerRadius);
    if (shadow) {
        // Canvas y points up and ImGui's down, hence the sign: the default offset of -10 moves the
        // shadow down.
        ImVec2 off{ctx.Px(shadowOffset.x), -ctx.Px(shadowOffset.y)};
        glm::vec4 sc = shadowColor;
        // Each of the three layers gets a third of the alpha. The default 0.22 becomes about 0.073
        // each, which blends to about 0.204 where all overlap.
        sc.a /= 3.0f;
        ImU32 scol = ctx.Color(sc);
        // Three widening layers read as a soft drop shadow without a blur pass. Where all three overlap
        // they make one darker layer: blended once there, or not at all under an opaque image (it would
        // be covered), and the layers themselves only as bands around that box.
        ImVec2 cmn, cmx;
        const bool opaque = Covers(ctx, cmn, cmx);
        const auto layer = [&](int i, ImVec2& lmn, ImVec2& lmx) {
            // The layers grow by 4, 8 and 12 canvas units, and the rounding grows equally so their
            // corners stay concentric.
            const float e = ctx.Px(4.0f * float(i));
            lmn = {mn.x + off.x - e, mn.y + off.y - e};
            lmx = {mx.x + off.x + e, mx.y + off.y + e};
            return rounding + e;
        };
        ImVec2 lmn, lmx, bmn, bmx;
        // The first layer is the smallest, so the box it covers is covered by the wider ones as
        // well.
        const float r1 = layer(1, lmn, lmx);
        bool banded = CoveredBox(shape, lmn, lmx, r1, bmn, bmx);
        // Under an opaque image the box stays unpainted, so it must not reach beyond what the
        // image itself hides.
        if (banded && opaque) {
            bmn = {std::max(bmn.x, cmn.x), std::max(bmn.y, cmn.y)};
            bmx = {std::min(bmx.x, cmx.x), std::min(bmx.y, cmx.y)};
        }
        // Whole pixels, so the box and the bands around it meet without a seam.
        bmn = {std::ceil(bmn.x), std::ceil(bmn.y)};
        bmx = {std::floor(bmx.x), std::floor(bmx.y)};
        banded = banded && bmx.x > bmn.x && bmx.y > bmn.y;
        int around = 0;
        for (int i = 1; i <= 3; ++i) {
            const float r = layer(i, lmn, lmx);
            if (banded && DrawShapeAround(ctx.list, shape, lmn, lmx, scol, r, bmn, bmx)) ++around;
            else DrawShape(ctx.list, shape, lmn, lmx, scol, r, angle);
        }
        if (!opaque && around > 0) {
            const float a = float((scol >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
            // Blending n layers of alpha a leaves (1 - a)^n of the background: three layers of 0.1
            // equal one of 0.271.
            const float together = 1.0f - std::pow(1.0f - a, float(around));
            const ImU32 alpha = ImU32(std::lround(together * 255.0f)) << IM_COL32_A_SHIFT;
            ctx.list->AddRectFilled(bmn, bmx, (scol & ~IM_COL32_A_MASK) | alpha);
        }
    }
    if (type == ImageType::Simple) {
        // The shape test matters: for other shapes DrawShapeAround falls back to an angle of 0,
        // which would lose an arrow's rotation.
        if (ctx.hidden && (shape == Shape::Rect || shape == Shape::RoundedRect || shape == Shape::Circle))
            DrawShapeAround(ctx.list, shape, mn, mx, col, rounding, ctx.hiddenMin, ctx.hiddenMax);
        else
            DrawShape(ctx.list, shape, mn, mx, col, rounding, angle);
        return;
    }
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) {
        DrawRadialFill(ctx.list, shape, mn, mx, col, fill, fillClockwise);
        return;
    }
    // The full shape is drawn and clipped rather than resized, so its corners keep their form. A
    // box from x 100 to 300 filled to 0.25 is cut at 150.
    ImVec2 cmn = mn, cmx = mx;
    if (fillMethod == FillMethod::Horizontal) cmx.x = mn.x + (mx.x - mn.x) * fill;  // grows from the left
    else cmn.y = mx.y - (mx.y - mn.y) * fill;                                      // grows from the bottom
    ctx.list->PushClipRect(cmn, cmx, true);
    DrawShape(ctx.list, shape, mn, mx, col, rounding, angle);
    ctx.list->PopClipRect();
}

float DrawTextBlock(const DrawContext& ctx, const Rect& screenRect, const std::string& text, const TextStyle& style,
                    glm::vec4 color) {
    ImFont* font = Fonts::Get(style.bold);
    if (!font || text.empty()) return style.fontSize;
    ImVec2 mn, mx;
    ctx.ToImGui(screenRect, mn, mx);
    float boxW = mx.x - mn.x, boxH = mx.y - mn.y;
    float unitPx = ctx.Px(1.0f);
    float size = ctx.Px(style.fontSize);
    Block block = LayOut(font, size, text, boxW, style.wrap, style.lineSpacing);
    if (style.bestFit) {
        // Taking the smaller of the two sizes means a minimum above fontSize never enlarges the
        // text.
        float minPx = ctx.Px(std::min(style.minFontSize, style.fontSize));
        // Each step cuts the size by 8% (48, 44.16, 40.6) and lays out again, since wrapping
        // changes with size. Half a pixel of overflow is tolerated, and text still too big at the
        // minimum spills out of the box.
        while (size > minPx && (block.width > boxW + 0.5f || block.height > boxH + 0.5f)) {
            size = std::max(minPx, size * 0.92f);
            block = LayOut(font, size, text, boxW, style.wrap, style.lineSpacing);
        }
    }
    // Relies on TextAnchor listing its values row by row, three to a row: MiddleRight is 5, giving
    // column 2 and row 1.
    int col = int(style.alignment) % 3, row = int(style.alignment) / 3;
    float y = row == 0 ? mn.y : row == 1 ? (mn.y + mx.y - block.height) * 0.5f : mx.y - block.height;
    ImU32 main = ctx.Color(color);
    ImU32 outline = ctx.Color(style.outlineColor);
    float ow = ctx.Px(style.outlineWidth);
    for (auto& [s, e] : block.lines) {
        // Measured per line, because centred and right-aligned lines each start at their own x.
        float w = font->CalcTextSizeA(size, FLT_MAX, 0.0f, s, e).x;
        float x = col == 0 ? mn.x : col == 1 ? (mn.x + mx.x - w) * 0.5f : mx.x - w;
        if (ow > 0.0f) {
            // Eight offset copies make an outline that holds up over a busy 3D scene.
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * kPi / 4;
                ctx.list->AddText(font, size, {x + std::cos(a) * ow, y + std::sin(a) * ow}, outline, s, e);
            }
        }
        ctx.list->AddText(font, size, {x, y}, main, s, e);
        y += size * style.lineSpacing;
    }
    // Converts pixels back to canvas units; a zero scale would divide by zero, so the requested
    // size is returned.
    return unitPx > 0.0f ? size / unitPx : style.fontSize;
}

// Keeps the size for renderedFontSize(), which reads 0 until the first draw.
void Text::Draw(const DrawContext& ctx) { renderedSize_ = DrawTextBlock(ctx, ctx.placement.screenRect(), text, style, color); }

}  // namespace engine::ui
