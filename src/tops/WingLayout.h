// Where the pieces of a wing go: chains of evenly spaced points laid along the strokes of a drawing.
#pragma once
#include "tops/WingData.h"
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

struct WingLayout {
    glm::vec2 marker{1.0f, 0.0f};   // the first stroke's direction marker (x, y)
    glm::vec3 first{0.0f};           // the first point on the top's plane (x, 0, panel y)
    std::vector<glm::vec3> pieces;   // in build order: from the root outward along the strokes
    int droppedStrokes = 0;          // strokes too short to lay a chain (fewer than two points)
    bool capped = false;             // the piece limit cut the wing short
};

// A wing never needs more than this many pieces; a runaway shape stops here instead of stalling.
inline constexpr int kMaxWingPieces = 2000;

// Lays the pieces of one wing: panel x becomes x, panel y becomes z, both times scale. Each stroke
// starts its chain with a piece on its first point; along a stroke a piece goes every spacing,
// the last one of a segment run landing on the point itself. None when nothing can be built.
std::optional<WingLayout> LayoutWing(const WingStrokes& strokes, float scale, float spacing);
