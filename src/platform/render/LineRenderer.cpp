// Line renderer: positions, and the camera-facing ribbon (with mitred joins and optional round caps).
#include "platform/render/LineRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Registry.h"
#include <glm/gtc/constants.hpp>
#include <algorithm>
#include <cmath>

namespace engine {

// A list of points becomes a flat ribbon turned towards a given camera. BakeMesh moves the points
// to world space, finds a sideways direction and a joint width for each, emits a pair of vertices
// per point and then adds the caps. Its vertices are in world space even when the points are
// local, and they depend on the camera's pose, so a bake is valid only for that view. Construction
// and destruction keep the object listed in the Registry.
LineRenderer::LineRenderer() { Registry<LineRenderer>::Add(this); }
LineRenderer::~LineRenderer() { Registry<LineRenderer>::Remove(this); }

void LineRenderer::SetPositions(const std::vector<glm::vec3>& points) { positions_ = points; }

// An index out of range is ignored; the list grows only through SetPositions or setPositionCount.
void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    if (index >= 0 && index < positionCount()) positions_[std::size_t(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return positions_[std::size_t(index)];
}

void LineRenderer::setPositionCount(int count) {
    count = std::max(count, 0);
    // Added points copy the last one, so growing a line draws no stray segment to the origin.
    // BakeMesh drops the repeats until they are moved.
    glm::vec3 fill = positions_.empty() ? glm::vec3(0.0f) : positions_.back();
    positions_.resize(std::size_t(count), fill);
}

AABB LineRenderer::bounds() const {
    if (positions_.empty()) return BoundsAt(transform().position());
    glm::mat4 m = useWorldSpace ? glm::mat4(1.0f) : transform().localToWorldMatrix();
    glm::vec3 p0 = glm::vec3(m * glm::vec4(positions_[0], 1.0f));
    AABB b = BoundsAt(p0);
    for (const auto& p : positions_) Encapsulate(b, glm::vec3(m * glm::vec4(p, 1.0f)));
    // Widths are not scaled by the transform. Widths of 0.2 and 0.4 pad every axis by 0.2.
    b.extents += glm::vec3(0.5f * std::max(startWidth, endWidth));
    return b;
}

void LineRenderer::BakeMesh(Mesh& out, const Camera& camera) const {
    out.Clear();
    glm::mat4 m = useWorldSpace ? glm::mat4(1.0f) : transform().localToWorldMatrix();
    // Repeated points carry no direction; drop them so joins stay well defined.
    std::vector<glm::vec3> pts;
    for (const auto& p : positions_) {
        glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
        if (pts.empty() || glm::distance(pts.back(), w) > 1e-6f) pts.push_back(w);
    }
    // The mesh was cleared above, so a line without two distinct points bakes to an empty one.
    if (pts.size() < 2) return;

    std::vector<float> along(pts.size(), 0.0f);
    // Colour and width follow distance, not point number: points at 0, 1 and 4 along a line get t
    // = 0, 0.25 and 1.
    for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + glm::distance(pts[i - 1], pts[i]);
    const float total = along.back();

    const glm::vec3 camPos = camera.transform().position();
    const glm::vec3 camFwd = camera.transform().forward();
    const glm::vec3 camRight = camera.transform().right();
    auto viewAt = [&](const glm::vec3& p) {
        // Orthographic view rays are parallel, so one direction serves all points; in perspective
        // it runs from the eye to the point.
        glm::vec3 v = camera.orthographic ? camFwd : p - camPos;
        float l = glm::length(v);
        return l > 1e-6f ? v / l : camFwd;
    };

    const std::size_t n = pts.size();
    glm::vec3 prevSide = camRight;
    std::vector<glm::vec3> sides(n);
    std::vector<float> miter(n, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3 dIn = i > 0 ? glm::normalize(pts[i] - pts[i - 1]) : glm::vec3(0.0f);
        glm::vec3 dOut = i + 1 < n ? glm::normalize(pts[i + 1] - pts[i]) : glm::vec3(0.0f);
        glm::vec3 tan = dIn + dOut;
        if (glm::length(tan) < 1e-4f) tan = i > 0 ? dIn : dOut;  // a full reversal: follow the incoming segment
        tan = glm::normalize(tan);
        glm::vec3 side = glm::cross(tan, viewAt(pts[i]));
        float sl = glm::length(side);
        side = sl > 1e-5f ? side / sl : prevSide;  // a segment pointing at the camera: keep the last side
        // Without this flip, neighbouring pairs could swap edges and the ribbon would cross over
        // itself. The first point has no earlier side to agree with.
        if (glm::dot(side, prevSide) < 0.0f && i > 0) side = -side;
        sides[i] = side;
        prevSide = side;
        if (i > 0 && i + 1 < n) {
            // Widen the joint so both segments keep their width, capped so hairpins do not spike.
            float c = glm::dot(tan, dIn);
            // c is the cosine of half the turn. A right-angle corner gives 0.707 and a factor of
            // 1.41; from a turn of 120 degrees the factor stays at 2.
            miter[i] = 1.0f / std::max(c, 0.5f);
        }
    }

    auto widthAt = [&](float t) { return glm::mix(startWidth, endWidth, t); };
    auto colorAt = [&](float t) { return glm::mix(startColor, endColor, t); };
    auto add = [&](const glm::vec3& p, const glm::vec4& c, const glm::vec2& uv) {
        out.vertices.push_back(p);
        out.normals.push_back(-viewAt(p));
        out.colors.push_back(c);
        out.uv.push_back(uv);
        return out.vertexCount() - 1;
    };

    for (std::size_t i = 0; i < n; ++i) {
        float t = total > 0.0f ? along[i] / total : 0.0f;
        float hw = 0.5f * widthAt(t) * miter[i];
        glm::vec4 c = colorAt(t);
        // Point i owns vertices 2i and 2i + 1; the triangles below and the caps rely on this
        // numbering.
        add(pts[i] + sides[i] * hw, c, {t, 1.0f});
        add(pts[i] - sides[i] * hw, c, {t, 0.0f});
        if (i > 0) {
            int a = int(2 * (i - 1));
            out.triangles.insert(out.triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }

    if (numCapVertices > 0) {
        // A half fan around each end, sweeping from one edge of the ribbon to the other.
        auto cap = [&](std::size_t i, float t, float outward) {
            glm::vec3 dir = i == 0 ? pts[0] - pts[1] : pts[n - 1] - pts[n - 2];
            dir = glm::normalize(dir) * outward;
            float hw = 0.5f * widthAt(t);
            glm::vec4 c = colorAt(t);
            int center = add(pts[i], c, {t, 0.5f});
            int prev = int(2 * i);  // the +side vertex of that end
            // With numCapVertices = 3 there are 4 steps: new vertices at 45, 90 and 135 degrees,
            // then the last step reuses the ribbon's own vertex 2i + 1, which closes the fan
            // without a seam.
            const int steps = numCapVertices + 1;
            for (int k = 1; k <= steps; ++k) {
                float a = glm::pi<float>() * float(k) / float(steps);
                glm::vec3 p = pts[i] + (sides[i] * std::cos(a) + dir * std::sin(a)) * hw;
                int cur = k == steps ? int(2 * i + 1) : add(p, c, {t, 0.5f});
                out.triangles.insert(out.triangles.end(), {center, prev, cur});
                prev = cur;
            }
        };
        cap(0, 0.0f, 1.0f);
        cap(n - 1, 1.0f, 1.0f);
    }
    out.RecalculateBounds();
    // Marks the data as changed so that GLDevice::Bind uploads it again.
    out.MarkDirty();
}

}  // namespace engine
