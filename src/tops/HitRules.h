// What a touch between tops does, as plain rules: which part was hit, how hard it pushes, how strong it looks.
#pragma once
#include <glm/vec3.hpp>
#include <string_view>

namespace HitRules {

enum class Part { None, Body, Wing, Blade };

// The part of a top a collider stands for, by its tag.
Part PartOf(std::string_view colliderTag);
// Objects whose touch shows an effect and counts as pressing against something.
bool IsTopOrRock(std::string_view objectTag);

struct Forces {
    float body;
    float wing;
    float blade;
};
// The push for a touched part; a part that is no top part gives no push.
float ForceFor(Part part, const Forces& forces);

// The impulse the hitter gives the other body: away from the hitter, vertical component included.
// Two bodies at the same point have no "away", so they get no push rather than a NaN one.
glm::vec3 Knockback(const glm::vec3& hitterPosition, const glm::vec3& otherPosition, float force, float multiForce);

// How fast the player's top hit, 0..1, against its full drag speed. A stopped top (speed 0 once the
// battle is decided) counts as a soft hit instead of dividing by zero.
float StrikeRatio(float playerSpeed, float addForceRate, float ownSpeed);
// Fast hits get the strong effect.
inline bool IsStrongHit(float threshold, float ratio) { return threshold <= ratio; }

// Rate limits (seconds) of the hit reactions.
inline constexpr float kEffectInterval = 0.1f;
inline constexpr float kWingCountInterval = 0.1f;
inline constexpr float kPushInterval = 0.5f;
inline constexpr float kSpecialBarInterval = 0.35f;
inline constexpr float kVibrateInterval = 0.25f;
// Pressing together this long frees the tops: their wings pass through each other for as long.
inline constexpr float kStuckTime = 0.5f;
inline constexpr float kUnstickTime = 0.5f;
inline constexpr float kEffectLifetime = 7.0f;

}  // namespace HitRules
