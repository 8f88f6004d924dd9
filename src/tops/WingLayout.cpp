// Where the pieces of a wing go, independent of objects, so builds stay cheap and testable.
#include "tops/WingLayout.h"
#include <glm/geometric.hpp>

namespace {
glm::vec3 OnPlane(const glm::vec3& p, float scale) { return {p.x * scale, 0.0f, p.y * scale}; }

// Steps from p toward t by at most maxStep; lands exactly on t once it is within reach.
glm::vec3 MoveTowards(const glm::vec3& p, const glm::vec3& t, float maxStep) {
    glm::vec3 d = t - p;
    float len = glm::length(d);
    if (len <= maxStep || len == 0.0f) return t;
    return p + d / len * maxStep;
}
}  // namespace

std::optional<WingLayout> LayoutWing(const WingStrokes& strokes, float scale, float spacing) {
    WingLayout out;
    // A stroke needs its marker and two points to have a length; shorter ones (bad stored shapes)
    // are left out rather than letting a stray point pose as the next stroke's marker.
    std::vector<const Data::Stroke*> kept;
    for (auto& s : strokes) {
        if (s.size() < 3) ++out.droppedStrokes;
        else kept.push_back(&s);
    }
    if (kept.empty() || spacing <= 0.0f) return std::nullopt;

    out.marker = {(*kept[0])[0].x, (*kept[0])[0].y};
    out.first = OnPlane((*kept[0])[1], scale);
    out.pieces.push_back(out.first);

    const float spacing2 = spacing * spacing;
    glm::vec3 p = out.first;
    for (size_t si = 0; si < kept.size(); ++si) {
        const Data::Stroke& s = *kept[si];
        for (size_t i = (si == 0 ? 2 : 1); i < s.size(); ++i) {
            if (static_cast<int>(out.pieces.size()) >= kMaxWingPieces) {
                out.capped = true;
                return out;
            }
            glm::vec3 t = OnPlane(s[i], scale);
            if (si > 0 && i == 1) {  // a stroke break: no bridge from the previous stroke
                out.pieces.push_back(t);
                p = t;
                continue;
            }
            glm::vec3 d = t - p;
            if (glm::dot(d, d) < spacing2 || t == p) continue;  // short segments add up until they reach the spacing
            while (p != t) {
                p = MoveTowards(p, t, spacing);
                out.pieces.push_back(p);
                if (static_cast<int>(out.pieces.size()) >= kMaxWingPieces) {
                    out.capped = true;
                    return out;
                }
            }
        }
    }
    return out;
}
