// The cannon ring, its bullet and the spent-bullet puff as templates ("Prefabs/Tops/CannonHolder" and the rest).
#pragma once
#include <string>

namespace CannonTemplates {

inline const std::string kHolder = "Prefabs/Tops/CannonHolder";
inline const std::string kBullet = "Prefabs/Bullets/StraightBullet";
inline const std::string kKillEffect = "Prefabs/Effects/BulletKill";
inline constexpr int kCannons = 6;
inline constexpr float kRingRadius = 0.6f;

// Registers the three templates (safe to call again).
void EnsureRegistered();

}  // namespace CannonTemplates
