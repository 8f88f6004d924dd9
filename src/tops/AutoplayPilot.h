// How the autoplay player decides its swipes: the named player profiles and the velocity change of one swipe.
#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace autoplay {

// One kind of player. Numbers are in seconds, world units and shares of the table radius.
struct Profile {
    const char* name;
    float lookMin, lookMax;   // time between two looks at the table (how slowly the player reacts)
    float swipeSeconds;       // how long one swipe lasts
    float aimSpread;          // standard deviation of the aimed direction, degrees
    float overSteerChance;    // share of swipes made too long
    float overSteerFactor;
    float cruiseSpeed;        // how fast the player wants the top to run; upgrades make it push harder, not run faster
    bool correctsDrift;       // swipes against the top's own motion, not only toward the aim
    float lead;               // seconds ahead the player aims at a moving bot
    float rimGuard;           // past this share of the radius the player steers home; 0 never
    bool chargesRimBots;      // near the rim still goes for a bot that is between the top and the rim
};

// Null for a name that is no profile.
const Profile* FindProfile(const std::string& name);
const std::vector<std::string>& ProfileNames();
// What plain --autoplay plays.
inline constexpr const char* kDefaultProfile = "skilled";

// The table seen from above, in world x and z.
struct TableView {
    glm::vec2 self{0.0f}, selfVelocity{0.0f};
    std::vector<glm::vec2> bots, botVelocities;  // the bots still on the table
    float tableRadius = 0.0f;                    // 0: unknown, no rim to keep away from
};

// With no bot left to go for, the player steers back within this distance of the table's centre.
inline constexpr float kHomeRadius = 1.0f;
// The velocity change one swipe asks of the top; with no bot left to go for, a swipe home (nothing once
// the top is home).
std::optional<glm::vec2> PlanSwipe(const Profile& p, const TableView& v, std::mt19937& rng);

// The finger travel in screen pixels (x right, y up) that gives a velocity change at a drag gain (velocity
// per screen width of travel). A player steers the top it has: bought one at a time, each upgrade's quicker
// response is learnt, so the gain is the top's own, upgrades and brush included.
glm::vec2 FingerTravel(glm::vec2 velocityChange, float screenWidth, float gain);

}  // namespace autoplay
