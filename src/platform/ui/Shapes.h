// Built-in vector icons and shapes drawn with ImGui draw-list primitives (the game ships no image files).
#pragma once
#include <imgui.h>

namespace engine::ui {

enum class Shape { Rect, RoundedRect, Circle, Ring, Coin, Chest, Star, Trophy, Arrow, Check, Cross, Gear, Lock, Play };

// Draws a shape into the box [min, max] (ImGui coordinates); rounding applies to the rectangles,
// angle (degrees, counter-clockwise) to the arrow, which points right at 0.
void DrawShape(ImDrawList* list, Shape shape, ImVec2 min, ImVec2 max, ImU32 color, float rounding, float angle);

// Draws the shape like DrawShape but leaves out the box [coverMin, coverMax], which the caller knows an
// opaque shape will cover (a drop shadow under its card): the same pixels show, while the software
// rasteriser blends only the visible band instead of the whole area. Rectangles and circles only; other
// shapes, or a box not well inside the shape, are drawn whole. Returns whether the box was left out.
bool DrawShapeAround(ImDrawList* list, Shape shape, ImVec2 min, ImVec2 max, ImU32 color, float rounding, ImVec2 coverMin,
                     ImVec2 coverMax);

// Darker or lighter variant of a packed colour (factor < 1 darkens), keeping its alpha.
ImU32 Shade(ImU32 color, float factor);

}  // namespace engine::ui
