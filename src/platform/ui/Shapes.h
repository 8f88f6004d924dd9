// Built-in vector icons and shapes drawn with ImGui draw-list primitives (the game ships no image files).
#pragma once
#include <imgui.h>

namespace engine::ui {

enum class Shape { Rect, RoundedRect, Circle, Ring, Coin, Chest, Star, Trophy, Arrow, Check, Cross, Gear, Lock, Play };

// Draws a shape into the box [min, max] (ImGui coordinates); rounding applies to the rectangles,
// angle (degrees, counter-clockwise) to the arrow, which points right at 0.
void DrawShape(ImDrawList* list, Shape shape, ImVec2 min, ImVec2 max, ImU32 color, float rounding, float angle);

// Darker or lighter variant of a packed colour (factor < 1 darkens), keeping its alpha.
ImU32 Shade(ImU32 color, float factor);

}  // namespace engine::ui
