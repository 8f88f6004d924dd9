// Box helpers of meshes and renderers, on the shared engine::Bounds.
#pragma once
#include "platform/core/Bounds.h"
#include <glm/glm.hpp>

namespace engine {

// The renderer's name for the shared box type.
using AABB = Bounds;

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
