// Hit classification, knock-back direction and the strength of a hit's look.
#include "tops/HitRules.h"
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace HitRules {

// Stateless helpers that Hit calls during a contact to name the touched part, size its push and
// rate the strike. Tags have to match exactly, including case.
Part PartOf(std::string_view tag) {
    if (tag == "Body") return Part::Body;
    if (tag == "Wing") return Part::Wing;
    if (tag == "Blade") return Part::Blade;
    return Part::None;
}

bool IsTopOrRock(std::string_view tag) { return tag == "Player" || tag == "Bot" || tag == "Brick"; }

float ForceFor(Part part, const Forces& f) {
    switch (part) {
        case Part::Body: return f.body;
        case Part::Blade: return f.blade;
        case Part::Wing: return f.wing;
        case Part::None: return 0.0f;
    }
    return 0.0f;
}

glm::vec3 Knockback(const glm::vec3& from, const glm::vec3& to, float force, float multiForce) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    // Written as a negation so that a NaN length is caught too.
    if (!(len > 1e-6f) || !std::isfinite(len)) return glm::vec3(0.0f);
    // From the origin to (3, 0, 4) with force 3 and multiplier 1 the impulse is (1.8, 0, 2.4).
    return d / len * (multiForce * force);
}

float StrikeRatio(float playerSpeed, float addForceRate, float ownSpeed) {
    const float s = playerSpeed * addForceRate;
    if (!(s > 0.0f) || !std::isfinite(s)) return 0.0f;
    // Half the drag speed already counts as full: with s = 10, a speed of 3 gives 0.6 and 5 or
    // more gives 1.
    return std::min(2.0f * ownSpeed, s) / s;
}

}  // namespace HitRules
