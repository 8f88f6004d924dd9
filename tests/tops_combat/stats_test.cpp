// Level formulas: speed, spin, push, chase, mass, their ceilings and the endless growth.
#include "tops/TopStats.h"
#include <gtest/gtest.h>

using namespace TopStats;

namespace {
// Checks the formulas that turn levels into a top's speed, spin, push and mass. Base supplies
// small round base values, so an expected result divided by its base shows the factor applied.
// Bots and players have separate speed formulas but share the ceilings, and endless battles first
// turn a battle number into levels.
Bases Base() {
    Bases b;
    b.speed = 2.0f;
    b.turnSpeed = 10.0f;
    b.turnAcceleration = 20.0f;
    b.forceAttackToBody = 3.0f;
    b.forceAttackToWing = 1.0f;
    b.acceleration = 2.0f;
    b.timeDelayAttack = 0.6f;
    return b;
}
}  // namespace

TEST(TopStats, BotLevelsScaleSpinPushChaseAndPause) {
    const SpeedStats s = BotSpeed(30, Base());
    // d = 3, e = 7, f = 2
    EXPECT_FLOAT_EQ(s.turnSpeed, 30.0f);
    EXPECT_FLOAT_EQ(s.turnAcceleration, 180.0f);
    EXPECT_FLOAT_EQ(s.forceAttackToBody, 21.0f);
    EXPECT_FLOAT_EQ(s.forceAttackToWing, 7.0f);
    EXPECT_FLOAT_EQ(s.speed, 4.0f);
    EXPECT_FLOAT_EQ(s.acceleration, 8.0f);
    EXPECT_FLOAT_EQ(s.timeDelayAttack, 0.3f);
}

TEST(TopStats, PlayerLevelsUseBrushAndRate) {
    // Special attack: skin level 1 and bought level 3 both doubled give level 8 at a doubled rate.
    const int level = 2 * 1 + 2 * 3;
    const float rate = 1.0f * 2.0f;
    const SpeedStats s = PlayerSpeed(level, Base(), 1.1f, rate, 0.9f);
    // d is 16 / 15 + 1, about 2.07. The factor 0.9 scales the spin but not its acceleration, and
    // 1.1 scales the whole speed: 1.1 * (2 + 16) = 19.8.
    const float d = rate * 8 / 15.0f + 1.0f;
    EXPECT_FLOAT_EQ(s.turnSpeed, 0.9f * 10.0f * d);
    EXPECT_FLOAT_EQ(s.turnAcceleration, d * d * 20.0f);
    EXPECT_FLOAT_EQ(s.forceAttackToBody, (rate * 8 / 5.0f + 1.0f) * 3.0f);
    EXPECT_FLOAT_EQ(s.speed, 1.1f * (2.0f + rate * 8));
}

TEST(TopStats, CeilingsHoldForPlayerAndBot) {
    for (int level : {60, 200, 1000}) {
        SCOPED_TRACE(level);
        const SpeedStats p = PlayerSpeed(level, Base(), 1.5f, 2.0f, 1.5f);
        const SpeedStats b = BotSpeed(level, Base());
        for (const SpeedStats& s : {p, b}) {
            EXPECT_LE(s.turnSpeed, kMaxTurnSpeed);
            EXPECT_LE(s.turnAcceleration, kMaxTurnAcceleration);
            EXPECT_LE(s.speed, kMaxSpeed);
        }
        // Level 60 would already give the player 1.5 * (2 + 120) = 183 by the formula above, so
        // its speed must sit exactly on the ceiling; the bot only has to stay under it.
        EXPECT_FLOAT_EQ(p.speed, kMaxSpeed);
    }
}

TEST(TopStats, MassGrowsATenthPerPowerLevel) {
    // The rate multiplies the growth and the brush the whole mass: level 5 at rate 2 gives 2 * (1
    // + 1.0) = 4, and level 10 with brush 0.5 gives 2 * 2 * 0.5 = 2.
    struct Case { int level; float rate, brush, expected; } cases[] = {
        {0, 1.0f, 1.0f, 2.0f},
        {5, 1.0f, 1.0f, 3.0f},
        {5, 2.0f, 1.0f, 4.0f},
        {0, 1.0f, 1.25f, 2.5f},
        {10, 1.0f, 0.5f, 2.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Mass(c.level, 2.0f, c.rate, c.brush), c.expected) << c.level;
}

TEST(TopStats, EndlessLevelsFollowTheBattleNumber) {
    // Growth is whole-number division, 7 / 3 = 2, and the boss bonus goes to power only, making 4.
    // The maximum applies after the bonus: 99 / 3 + 2 is still cut to 8.
    struct Case { int battle, denominator, speedMax, powerMax, bossAdd; bool boss; int speed, power; } cases[] = {
        {0, 3, 10, 10, 2, false, 0, 0},
        {7, 3, 10, 10, 2, false, 2, 2},
        {7, 3, 10, 10, 2, true, 2, 4},
        {99, 3, 5, 8, 2, true, 5, 8},      // both clamped to their maxima
        {7, 0, 10, 10, 2, true, 0, 2},     // no denominator: no growth, the boss bonus stays
        {7, 3, -1, -1, 2, false, 0, 0},    // nonsense maxima clamp to zero instead of misbehaving
    };
    for (const auto& c : cases) {
        const Levels l = EndlessLevels(c.battle, c.denominator, c.speedMax, c.powerMax, c.bossAdd, c.boss);
        EXPECT_EQ(l.speed, c.speed) << c.battle << "/" << c.denominator;
        EXPECT_EQ(l.power, c.power) << c.battle << "/" << c.denominator;
    }
}
