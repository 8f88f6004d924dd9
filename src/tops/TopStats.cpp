// Level formulas for top speed, spin, push forces, chase strength and mass.
#include "tops/TopStats.h"
#include <algorithm>
#include <cmath>

namespace TopStats {
namespace {
// Spin and push grow with the level the same way for every top; rate is 1 for bots.
SpeedStats Common(int level, const Bases& base, float rate, float brushTurn) {
    const float L = static_cast<float>(level);
    const float d = rate * L / 15.0f + 1.0f;
    const float e = rate * L / 5.0f + 1.0f;
    SpeedStats s{};
    s.turnSpeed = std::min(brushTurn * base.turnSpeed * d, kMaxTurnSpeed);
    s.turnAcceleration = std::min(d * d * base.turnAcceleration, kMaxTurnAcceleration);
    s.forceAttackToBody = e * base.forceAttackToBody;
    s.forceAttackToWing = e * base.forceAttackToWing;
    s.speed = base.speed;
    s.acceleration = base.acceleration;
    s.timeDelayAttack = base.timeDelayAttack;
    return s;
}
}  // namespace

SpeedStats PlayerSpeed(int level, const Bases& base, float brushSpeed, float rate, float brushTurn) {
    SpeedStats s = Common(level, base, rate, brushTurn);
    s.speed = std::min(brushSpeed * (base.speed + rate * static_cast<float>(level)), kMaxSpeed);
    return s;
}

SpeedStats BotSpeed(int level, const Bases& base) {
    SpeedStats s = Common(level, base, 1.0f, 1.0f);
    const float f = static_cast<float>(level) / 30.0f + 1.0f;
    s.speed = std::min(base.speed * f, kMaxSpeed);
    s.acceleration = f * f * base.acceleration;
    // A debug override can push the level far below zero; never divide by a vanishing factor.
    s.timeDelayAttack = f > 0.0f ? base.timeDelayAttack / f : base.timeDelayAttack;
    return s;
}

float Mass(int level, float baseMass, float rate, float brushPower) {
    return brushPower * (rate * static_cast<float>(level) / 10.0f + 1.0f) * baseMass;
}

Levels EndlessLevels(int battleNumber, int denominator, int speedMax, int powerMax, int bossPowerAddition, bool isBoss) {
    int n = 0;
    if (denominator > 0)
        n = static_cast<int>(std::floor(static_cast<double>(battleNumber) / static_cast<double>(denominator)));
    Levels l{};
    l.speed = std::clamp(n, 0, std::max(0, speedMax));
    l.power = std::clamp(n + (isBoss ? bossPowerAddition : 0), 0, std::max(0, powerMax));
    return l;
}

}  // namespace TopStats
