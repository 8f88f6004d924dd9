// The ribbon drawn along a bracket path: a thin grey track, and the travelled part in the slot's colour.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/ui/Draw.h"
#include <glm/glm.hpp>
#include <vector>

class TournamentMove;

class TournamentCreateRoute : public engine::Component, public engine::ui::Drawable {
public:
    engine::Ref<TournamentMove> tournamentMove;
    float SegmentWidth = 14.0f;  // half-width of the ribbon
    float SegmentAddHeight = 14.0f;
    float GrayWidthCoefficient = 0.4f;
    int UntilNumNonActive = -1;  // grey segments drawn; -1 all
    glm::vec3 offsetPos{0.0f, 0.0f, -0.01f};
    float offsetNowSegmentPosition = 0.0f;
    glm::vec4 grayColor{0.72f, 0.76f, 0.82f, 1.0f};
    glm::vec4 activeColor{1.0f, 0.78f, 0.24f, 1.0f};

    // Mesh of the two ribbons: grey (sub-mesh 0) and active (sub-mesh 1), four corners per quad.
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<int> grayIndices, activeIndices;

    // Four corners per segment (0, 1 at the start, 2, 3 at the end); coverage[i] in 0..1 is how much of
    // segment i the quad spans (a partly covered quad keeps its start corners).
    static std::vector<glm::vec3> BuildQuads(const std::vector<glm::vec3>& points, float halfWidth,
                                             const std::vector<float>& coverage, const glm::vec3& offset);
    // How much of each segment the marker has travelled.
    static std::vector<float> TravelledCoverage(size_t segments, int nowSegment, float nowSegmentPosition, float extra);

    void LateUpdate() override;
    void Draw(const engine::ui::DrawContext& ctx) override;

private:
    void Rebuild();
    bool built_ = false;
};
