// Axis-aligned boxes of meshes and renderers, with the same members as the colliders' Bounds.
#pragma once
#include <glm/glm.hpp>

namespace engine {

// Kept member-for-member like physics' Bounds so the two can become one type without edits to callers.
struct AABB {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    bool Contains(const glm::vec3& p) const {
        return glm::all(glm::lessThanEqual(min(), p)) && glm::all(glm::lessThanEqual(p, max()));
    }
};

inline AABB BoundsFromMinMax(const glm::vec3& mn, const glm::vec3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
inline AABB BoundsAt(const glm::vec3& center) { return {center, glm::vec3(0.0f)}; }
inline void Encapsulate(AABB& b, const glm::vec3& p) { b = BoundsFromMinMax(glm::min(b.min(), p), glm::max(b.max(), p)); }

// The world box of a local box under a matrix: it grows to hold the turned box.
inline AABB TransformBounds(const AABB& local, const glm::mat4& m) {
    AABB out;
    out.center = glm::vec3(m * glm::vec4(local.center, 1.0f));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.extents[i] += glm::abs(m[j][i]) * local.extents[j];
    return out;
}

}  // namespace engine
