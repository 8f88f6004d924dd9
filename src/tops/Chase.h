// Straight-line chasing: accelerate at a target up to a speed, coast above it.
#pragma once
#include <glm/vec3.hpp>

namespace Chase {
// The acceleration (mass ignored) toward target; zero at or above speed, or when already on the target.
glm::vec3 Acceleration(const glm::vec3& position, const glm::vec3& target, const glm::vec3& velocity, float speed,
                       float acceleration);
}
