// Chase acceleration of the bots: straight at the target up to a speed.
#include "tops/Chase.h"
#include <glm/geometric.hpp>

namespace Chase {
glm::vec3 Acceleration(const glm::vec3& position, const glm::vec3& target, const glm::vec3& velocity, float speed,
                       float acceleration) {
    if (glm::dot(velocity, velocity) >= speed * speed) return glm::vec3(0.0f);
    const glm::vec3 d = target - position;
    const float len = glm::length(d);
    if (!(len > 1e-6f)) return glm::vec3(0.0f);
    return d / len * acceleration;
}
}  // namespace Chase
