// The formulas that turn speed and power levels into a top's physical and combat values.
#pragma once

namespace TopStats {

// Values a top had before any level was applied (its template's, after the components' own start-up).
struct Bases {
    float speed = 1.0f;              // PlayerMovement.speed or BotMovement.speed
    float turnSpeed = 10.0f;
    float turnAcceleration = 20.0f;
    float forceAttackToBody = 3.0f;
    float forceAttackToWing = 1.0f;
    float acceleration = 2.0f;       // bots only
    float timeDelayAttack = 0.5f;    // bots only
    float mass = 1.0f;
};

struct SpeedStats {
    float turnSpeed;
    float turnAcceleration;
    float forceAttackToBody;
    float forceAttackToWing;
    float speed;
    float acceleration;     // bots only (the base for the player)
    float timeDelayAttack;  // bots only (the base for the player)
};

// The ceilings that keep an upgraded top controllable.
inline constexpr float kMaxTurnSpeed = 40.0f;
inline constexpr float kMaxTurnAcceleration = 360.0f;
inline constexpr float kMaxSpeed = 50.0f;

// Player: brushSpeed, rate and brushTurn are the brush speed %, the speed upgrade rate (x UpgradeValue)
// and the brush turn-speed %, each already divided by 100.
SpeedStats PlayerSpeed(int level, const Bases& base, float brushSpeed, float rate, float brushTurn);
SpeedStats BotSpeed(int level, const Bases& base);
// rate and brushPower as above (1 and 1 for bots).
float Mass(int level, float baseMass, float rate, float brushPower);

// Endless bots grow with the battle number; a non-positive denominator counts as no growth.
struct Levels {
    int speed;
    int power;
};
Levels EndlessLevels(int battleNumber, int denominator, int speedMax, int powerMax, int bossPowerAddition, bool isBoss);

}  // namespace TopStats
