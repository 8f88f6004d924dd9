// Ribbon geometry of the bracket paths, rebuilt each frame so the coloured part follows the marker.
#include "progression/TournamentCreateRoute.h"
#include "progression/TournamentMove.h"
#include <algorithm>

// Turns the points of a TournamentMove into two ribbons of quads, a grey track and the travelled
// part, and fills them on a draw list. Rebuild gets the marker's progress from TravelledCoverage,
// feeds it to BuildQuads and stores the corners with one index list per ribbon, which Draw then
// reads. LateUpdate rebuilds every frame; Draw does so itself only while nothing has been built.
std::vector<glm::vec3> TournamentCreateRoute::BuildQuads(const std::vector<glm::vec3>& points, float w,
                                                        const std::vector<float>& coverage, const glm::vec3& offset) {
    std::vector<glm::vec3> out;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        glm::vec3 a = points[i], b = points[i + 1];
        glm::vec3 d = b - a;
        float len = glm::length(d);
        // Two equal points give a zero length; a fixed direction avoids dividing by it.
        glm::vec3 dir = len > 0.0f ? d / len : glm::vec3(1, 0, 0);
        // Across: the horizontal perpendicular, or for a flat (no depth) segment the one in its vertical plane.
        glm::vec3 across = std::abs(dir.z) > 1e-6f ? glm::normalize(glm::vec3(-dir.z, 0.0f, dir.x)) : glm::vec3(-dir.y, dir.x, 0.0f);
        // Each quad reaches w past both points, so neighbouring quads overlap at the bends. A
        // segment 100 long with w = 14 becomes 128 long, and coverage is a share of that 128: at
        // 0.5 the end lies 64 from the start, the segment's midpoint.
        glm::vec3 start = a - dir * w, end = b + dir * w;
        float f = i < coverage.size() ? std::clamp(coverage[i], 0.0f, 1.0f) : 1.0f;
        glm::vec3 c0 = start - across * w, c1 = start + across * w;
        glm::vec3 c2full = end - across * w, c3full = end + across * w;
        out.push_back(c0 + offset);
        out.push_back(c1 + offset);
        out.push_back(c0 + (c2full - c0) * f + offset);
        out.push_back(c1 + (c3full - c1) * f + offset);
    }
    return out;
}

// With 4 segments, nowSegment 2, pos 0.3 and extra 0 the result is 1, 1, 0.3, 0.
std::vector<float> TournamentCreateRoute::TravelledCoverage(size_t segments, int nowSegment, float pos, float extra) {
    std::vector<float> c(segments, 0.0f);
    for (size_t i = 0; i < segments; ++i) {
        if (static_cast<int>(i) < nowSegment) c[i] = 1.0f;
        else if (static_cast<int>(i) == nowSegment) c[i] = std::clamp(pos + extra, 0.0f, 1.0f);
    }
    return c;
}

void TournamentCreateRoute::LateUpdate() {
    SegmentAddHeight = SegmentWidth;
    Rebuild();
}

void TournamentCreateRoute::Rebuild() {
    if (!tournamentMove || tournamentMove->AllPoints.size() < 2) return;
    const auto& pts = tournamentMove->AllPoints;
    size_t segs = pts.size() - 1;
    std::vector<float> grey(segs, 1.0f);
    // Undrawn grey segments get coverage 0 but keep their quads, so the grey ribbon still has segs
    // quads and the split by q below holds.
    if (UntilNumNonActive >= 0)
        for (size_t i = static_cast<size_t>(UntilNumNonActive); i < segs; ++i) grey[i] = 0.0f;
    std::vector<glm::vec3> g = BuildQuads(pts, SegmentWidth * GrayWidthCoefficient, grey, offsetPos);
    std::vector<glm::vec3> a = BuildQuads(
        pts, SegmentWidth, TravelledCoverage(segs, tournamentMove->nowSegment, tournamentMove->nowSegmentPosition, offsetNowSegmentPosition),
        offsetPos);
    vertices = g;
    vertices.insert(vertices.end(), a.begin(), a.end());
    uvs.clear();
    grayIndices.clear();
    activeIndices.clear();
    // Grey quads come first, then the active ones. With 3 segments there are 6 quads: 0 to 2 go to
    // grayIndices, 3 to 5 to activeIndices, and quad 3 starts at vertex 12.
    for (size_t q = 0; q < vertices.size() / 4; ++q) {
        uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        int b = static_cast<int>(q * 4);
        auto& idx = q < segs ? grayIndices : activeIndices;
        idx.insert(idx.end(), {b + 0, b + 2, b + 1, b + 1, b + 2, b + 3});
    }
    built_ = true;
}

void TournamentCreateRoute::Draw(const engine::ui::DrawContext& ctx) {
    if (!built_) Rebuild();
    if (!built_ || !ctx.list) return;
    // Path points are anchored positions about the centre of the element we fill.
    glm::vec2 centre = ctx.placement.local.center();
    auto toIm = [&](const glm::vec3& p) { return ctx.ToImGui(ctx.placement.ToScreen(centre + glm::vec2(p.x, p.y))); };
    auto drawSet = [&](const std::vector<int>& idx, glm::vec4 colour) {
        ImU32 col = ctx.Color(colour);
        // Six indices make one quad, and the first is its base corner; the other three corners
        // follow it directly in vertices.
        for (size_t i = 0; i + 5 < idx.size(); i += 6) {
            int b = idx[i];
            glm::vec3 c0 = vertices[static_cast<size_t>(b)], c1 = vertices[static_cast<size_t>(b + 1)];
            glm::vec3 c2 = vertices[static_cast<size_t>(b + 2)], c3 = vertices[static_cast<size_t>(b + 3)];
            // A quad with coverage 0 has its end corners on its start corners, so there is nothing
            // to fill.
            if (glm::length(c2 - c0) < 1e-3f) continue;
            // The order 0, 2, 3, 1 walks round the outline; 0, 1, 2, 3 would cross itself.
            ctx.list->AddQuadFilled(toIm(c0), toIm(c2), toIm(c3), toIm(c1), col);
        }
    };
    drawSet(grayIndices, grayColor);
    drawSet(activeIndices, activeColor);
}
