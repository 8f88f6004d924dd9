// Hit rules: part by tag, push size and direction, and how strong a player's hit looks.
#include "tops/HitRules.h"
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <cmath>

using namespace HitRules;

// Checks the pure hit formulas with plain numbers, without engine objects or a clock: a tag picks
// the part, the part picks the force, and positions and speeds give the push and the strength of
// the hit.
TEST(HitRules, PartAndForceByTag) {
    const Forces f{3.0f, 1.5f, 0.7f};
    // Tags are matched by exact case, so "body" is no part, and Part::None carries no force.
    struct Case { const char* tag; Part part; float force; } cases[] = {
        {"Body", Part::Body, 3.0f}, {"Wing", Part::Wing, 1.5f}, {"Blade", Part::Blade, 0.7f},
        {"Player", Part::None, 0.0f}, {"Untagged", Part::None, 0.0f}, {"body", Part::None, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PartOf(c.tag), c.part) << c.tag;
        EXPECT_FLOAT_EQ(ForceFor(PartOf(c.tag), f), c.force) << c.tag;
    }
    EXPECT_TRUE(IsTopOrRock("Player"));
    EXPECT_TRUE(IsTopOrRock("Bot"));
    EXPECT_TRUE(IsTopOrRock("Brick"));
    EXPECT_FALSE(IsTopOrRock("Wing"));
}

TEST(HitRules, KnockbackPointsAwayFromTheHitter) {
    // The offset (3, 4, 0) has length 5, so the direction is (0.6, 0.8, 0), and the size is 2 *
    // 1.5 = 3.
    const glm::vec3 k = Knockback({0, 0, 0}, {3, 4, 0}, 2.0f, 1.5f);
    EXPECT_NEAR(glm::length(k), 3.0f, 1e-5f);
    EXPECT_NEAR(k.x, 3.0f * 0.6f, 1e-5f);
    EXPECT_NEAR(k.y, 3.0f * 0.8f, 1e-5f) << "the vertical component is kept";
    const glm::vec3 same = Knockback({1, 0, 1}, {1, 0, 1}, 2.0f, 1.0f);
    EXPECT_EQ(same, glm::vec3(0.0f)) << "coincident bodies get no push, never a NaN one";
}

TEST(HitRules, StrikeRatioNeverNaN) {
    // An own speed of 2.5 against 10 gives 0.5, so the ratio is not simply own over speed, which
    // would be 0.25. A zero speed or rate must give 0 and not a division by zero.
    struct Case { float speed, rate, own, expected; } cases[] = {
        {10.0f, 1.0f, 0.0f, 0.0f},   // at rest: soft
        {10.0f, 1.0f, 2.5f, 0.5f},
        {10.0f, 1.0f, 20.0f, 1.0f},  // faster than the drag speed: capped
        {0.0f, 1.0f, 5.0f, 0.0f},    // the battle is decided and the player's speed is 0
        {10.0f, 0.0f, 5.0f, 0.0f},   // a zero force rate
    };
    for (const auto& c : cases) {
        const float r = StrikeRatio(c.speed, c.rate, c.own);
        EXPECT_FALSE(std::isnan(r));
        EXPECT_FLOAT_EQ(r, c.expected) << c.speed << " " << c.rate << " " << c.own;
    }
    EXPECT_FALSE(IsStrongHit(0.3f, StrikeRatio(10.0f, 1.0f, 0.0f))) << "a hit at rest is soft";
    // A ratio of 0 meets a threshold of 0, so reaching the threshold already counts as strong.
    EXPECT_TRUE(IsStrongHit(0.0f, StrikeRatio(10.0f, 1.0f, 0.0f))) << "unless the threshold is 0";
}
