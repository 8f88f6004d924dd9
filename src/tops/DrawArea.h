// The drawing panel's area: a rectangle in its own plane, facing the panel's 2D camera.
#pragma once
#include "platform/core/GameObject.h"
#include <glm/glm.hpp>

// The panel's sprite is a unit square scaled by the panel's transform; this is its outline.
class DrawArea : public engine::Component {
public:
    glm::vec2 size{1.0f, 1.0f};  // in the object's local units, centred on it

    struct Box {
        glm::vec3 min{0.0f}, max{0.0f};
        glm::vec3 center() const { return (min + max) * 0.5f; }
        bool ContainsXY(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
        glm::vec2 ClampXY(const glm::vec2& p) const { return glm::clamp(p, glm::vec2(min), glm::vec2(max)); }
    };
    // World bounds; flat in z at the panel's depth.
    Box bounds() const;
    bool OverlapPoint(const glm::vec2& worldXY) const { return bounds().ContainsXY(worldXY); }
};
