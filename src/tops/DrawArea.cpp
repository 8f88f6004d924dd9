// The drawing panel's area, from the panel's position and scale.
#include "tops/DrawArea.h"

DrawArea::Box DrawArea::bounds() const {
    glm::vec3 c = transform().position();
    glm::vec3 s = transform().lossyScale();
    glm::vec3 half(std::abs(s.x * size.x) * 0.5f, std::abs(s.y * size.y) * 0.5f, 0.0f);
    return {c - half, c + half};
}
