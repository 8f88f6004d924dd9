// Picks every canvas's reference resolution from the screen's aspect ratio, so portrait layouts keep their proportions.
#pragma once
#include "platform/core/GameObject.h"
#include <glm/vec2.hpp>
#include <optional>

class CanvasResolution : public engine::Component {
public:
    glm::vec2 defaultResolution{1080.0f, 1920.0f};

    // The reference width for a width / height ratio; none below 0.4 (those screens keep the authored one).
    static std::optional<float> ReferenceWidth(float aspect);
    // Applies it to every live canvas for a viewport of that size; returns how many were set.
    static int Apply(glm::vec2 viewport);

    void Start() override;
};
