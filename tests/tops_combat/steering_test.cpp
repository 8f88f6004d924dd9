// Drag steering: straight pushes, when a curve starts and ends, and the shape of its sideways push.
#include "tops/Steering.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
constexpr float kW = 1080.0f;

SteeringCurve::Input Drag(glm::vec2 delta, glm::vec3 velocity, glm::vec3 position = {0, 0, 0}, float c0 = 1.0f) {
    SteeringCurve::Input in{};
    in.speed = 10.0f;
    in.forceRate = 1.0f;
    in.centrifugal = c0;
    in.screenWidth = kW;
    in.last = {500.0f, 500.0f};
    in.touch = in.last + delta;
    in.velocity = velocity;
    in.position = position;
    return in;
}
}  // namespace

TEST(Steering, DragPushesByScreenWidthOnBothAxes) {
    SteeringCurve s;
    const glm::vec3 dv = s.Step(Drag({0.0f, 108.0f}, {0, 0, 3}));
    EXPECT_FLOAT_EQ(dv.x, 0.0f);
    EXPECT_FLOAT_EQ(dv.z, 1.0f);  // 10 x 108 / 1080
    EXPECT_TRUE(s.changedDirection) << "a purely vertical drag never starts a curve";
}

TEST(Steering, SidewaysDragWhileSlowInZStartsNoCurve) {
    SteeringCurve s;
    const glm::vec3 dv = s.Step(Drag({108.0f, 0.0f}, {1, 0, 0.4f}, {3, 0, 0}));
    EXPECT_FLOAT_EQ(dv.x, 1.0f);
    EXPECT_FLOAT_EQ(dv.z, 0.0f);
    EXPECT_TRUE(s.changedDirection);
}

TEST(Steering, CurveBendsThePathAndEndsOnReversal) {
    SteeringCurve s;
    s.isRight = true;
    // Starts the curve at x = 0 while running in +z and +x.
    glm::vec3 dv = s.Step(Drag({108.0f, 0.0f}, {2, 0, 6}, {0, 0, 0}));
    EXPECT_FALSE(s.changedDirection);
    EXPECT_FLOAT_EQ(s.CentrifugalForceZ, 10.0f * 0.125f);
    EXPECT_FLOAT_EQ(dv.z, 0.0f) << "no push at the very start of the curve";

    // A quarter of the way along the curve (1.5 of 6): pulled one way...
    dv = s.Step(Drag({108.0f, 0.0f}, {2, 0, 6}, {1.5f, 0, 0}));
    EXPECT_FLOAT_EQ(s.CurrCentrifugalDistance, 1.5f);
    EXPECT_NEAR(dv.z, -2.0f * 0.25f * 0.75f * 1.25f, 1e-5f);
    // ...three quarters along: pulled back the other way.
    dv = s.Step(Drag({108.0f, 0.0f}, {2, 0, 6}, {4.5f, 0, 0}));
    EXPECT_NEAR(dv.z, 2.0f * 0.25f * 0.75f * 1.25f, 1e-5f);
    // Beyond the curve's length the distance is capped and the push has died away.
    dv = s.Step(Drag({108.0f, 0.0f}, {2, 0, 6}, {9.0f, 0, 0}));
    EXPECT_FLOAT_EQ(s.CurrCentrifugalDistance, 6.0f);
    EXPECT_NEAR(dv.z, 0.0f, 1e-6f);

    // Reversing in x ends the curve with only the plain drag push.
    dv = s.Step(Drag({108.0f, 0.0f}, {-2, 0, 6}, {9.0f, 0, 0}));
    EXPECT_TRUE(s.changedDirection);
    EXPECT_FALSE(s.isRight);
    EXPECT_FLOAT_EQ(s.CurrCentrifugalDistance, 0.0f);
    EXPECT_FLOAT_EQ(dv.z, 0.0f);
}

TEST(Steering, NoCentrifugalParameterMeansNoCurvePush) {
    SteeringCurve s;
    s.isRight = true;
    for (float x : {0.0f, 1.5f, 3.2f, 4.5f}) {
        const glm::vec3 dv = s.Step(Drag({108.0f, 0.0f}, {2, 0, 6}, {x, 0, 0}, 0.0f));
        EXPECT_FLOAT_EQ(dv.z, 0.0f) << x;
    }
}

TEST(Steering, CurveStrengthByParameter) {
    struct Case { float c0, F, expected; } cases[] = {
        {1.0f, 2.0f, 2.0f},  {0.5f, 2.0f, 1.0f},   {-0.5f, 2.0f, -1.0f},
        {2.0f, 2.0f, 2.25f}, {3.0f, 2.0f, 2.5f},   {-2.0f, 2.0f, -2.25f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(SteeringCurve::CurveStrength(c.c0, c.F), c.expected) << c.c0;
}

TEST(Steering, CurvePushShape) {
    const float M = 6.0f, c = 1.0f;
    EXPECT_FLOAT_EQ(SteeringCurve::CurvePush(0.0f, M, c), 0.0f);
    EXPECT_NEAR(SteeringCurve::CurvePush(1.0f, M, c), 0.0f, 1e-7f);
    for (float t : {0.1f, 0.25f, 0.4f}) {
        SCOPED_TRACE(t);
        const float first = SteeringCurve::CurvePush(t, M, c);
        const float second = SteeringCurve::CurvePush(1.0f - t, M, c);
        EXPECT_LT(first, 0.0f);
        EXPECT_FLOAT_EQ(second, -first) << "the second half undoes the first";
    }
    // The push flips side at the midpoint, where the curve's amplitude peaks.
    EXPECT_FLOAT_EQ(SteeringCurve::CurvePush(0.5f, M, c), -0.5f);
    EXPECT_FLOAT_EQ(SteeringCurve::CurvePush(0.5001f, M, c), 2.0f * 0.5001f * 0.4999f);
}
