// The autoplay's profiles and swipe planning: where a player of each kind aims, and how hard.
#include "tops/AutoplayPilot.h"
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace autoplay {
namespace {

// A novice looks up now and then, swipes roughly toward the bot, piles swipe on swipe and notices
// the rim late; a skilled player looks often, leads a moving bot, holds a steady speed and comes
// home before the rim, unless the bot is the one nearer the rim.
const Profile kProfiles[] = {
    {"novice", 0.55f, 0.95f, 0.22f, 22.0f, 0.3f, 1.8f, 4.0f, false, 0.0f, 0.9f, false},
    {"skilled", 0.18f, 0.28f, 0.12f, 5.0f, 0.0f, 1.0f, 4.0f, true, 0.25f, 0.65f, true},
};

// A bot within this angle (its cosine) of the way out from the top counts as between the top and the rim.
constexpr float kChargeCosine = 0.7f;

glm::vec2 Rotate(glm::vec2 v, float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

glm::vec2 Unit(glm::vec2 v) {
    const float l = glm::length(v);
    return l > 1e-5f ? v / l : glm::vec2(0.0f);
}

}  // namespace

const Profile* FindProfile(const std::string& name) {
    for (const Profile& p : kProfiles)
        if (name == p.name) return &p;
    return nullptr;
}

const std::vector<std::string>& ProfileNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Profile& p : kProfiles) n.emplace_back(p.name);
        return n;
    }();
    return names;
}

std::optional<glm::vec2> PlanSwipe(const Profile& p, const TableView& v, std::mt19937& rng) {
    if (v.bots.empty()) {
        // Nothing to go for (between endless bots, say): a player steers back to the middle and waits there,
        // rather than coasting after the last bot over the edge.
        if (glm::length(v.self) <= kHomeRadius) return std::nullopt;
        glm::vec2 change = Unit(-v.self) * p.cruiseSpeed;
        if (p.correctsDrift) change -= v.selfVelocity;
        return change;
    }
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < v.bots.size(); ++i)
        if (glm::distance(v.bots[i], v.self) < glm::distance(v.bots[nearest], v.self)) nearest = i;
    glm::vec2 aim = v.bots[nearest];
    if (nearest < v.botVelocities.size()) aim += v.botVelocities[nearest] * p.lead;

    glm::vec2 dir = Unit(aim - v.self);
    const bool nearRim = p.rimGuard > 0.0f && v.tableRadius > 0.0f &&
                         glm::length(v.self) > p.rimGuard * v.tableRadius;
    // Home first when the rim is close and the top is not already coming back, unless the bot is what lies
    // between the top and the rim: a skilled player charges that one over the edge (one riding the rim past
    // the edge no longer chases, so only the player can end such a battle).
    const glm::vec2 bot = v.bots[nearest];
    const bool botOutside = glm::length(bot) > glm::length(v.self) &&
                            glm::dot(Unit(bot - v.self), Unit(v.self)) > kChargeCosine;
    if (nearRim && glm::dot(v.selfVelocity, v.self) >= 0.0f && !(p.chargesRimBots && botOutside))
        dir = Unit(-v.self);
    if (dir == glm::vec2(0.0f)) return std::nullopt;

    std::normal_distribution<float> spread(0.0f, p.aimSpread);
    dir = Rotate(dir, spread(rng));
    glm::vec2 change = dir * p.cruiseSpeed;
    if (p.correctsDrift) change -= v.selfVelocity;
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    if (chance(rng) < p.overSteerChance) change *= p.overSteerFactor;
    return change;
}

glm::vec2 FingerTravel(glm::vec2 velocityChange, float screenWidth, float gain) {
    if (gain <= 0.0f) return glm::vec2(0.0f);
    // The drag adds gain x (travel / screen width) on both axes; screen up is the table's far side.
    return velocityChange * (screenWidth / gain);
}

}  // namespace autoplay
