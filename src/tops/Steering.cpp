// Drag steering maths: the push of a drag and the curve that a sideways drag adds to it.
#include "tops/Steering.h"
#include <algorithm>
#include <cmath>

// Turns finger travel into a velocity change, adding a sideways bend in z while the top runs. Step
// starts, follows or ends a curve from the drag, velocity and position, using CurveStrength for
// the amplitude and CurvePush for the bend. Its state lasts between calls, so steps must come in
// order.
float SteeringCurve::CurveStrength(float c0, float F) {
    const float a = std::fabs(c0);
    // With F 0.1, c0 0.5 gives 0.05 and c0 3 gives 0.1 + 2 * 0.25 = 0.6.
    const float g = a < 1.0f ? F : 0.25f;
    const float sign = c0 > 0.0f ? 1.0f : -1.0f;
    return sign * (F + (a - 1.0f) * g);
}

float SteeringCurve::CurvePush(float t, float maxDistance, float strength) {
    // Second coordinate of the quadratic Bezier (0,0), (M/2,c), (M,0) at t.
    const float y = 2.0f * t * (1.0f - t) * strength;
    // For strength 1, t 0.25 gives -0.375 and t 0.75 gives +0.375; both ends give 0.
    return maxDistance * t > maxDistance * 0.5f ? y : -y;
}

void SteeringCurve::EndCurve() {
    CurrCentrifugalDistance = 0.0f;
    changedDirection = true;
}

glm::vec3 SteeringCurve::Step(const Input& in) {
    const float w = in.screenWidth > 0.0f ? in.screenWidth : 1.0f;
    const float dx = in.speed * ((in.touch.x - in.last.x) / w) * in.forceRate;
    float dz = in.speed * ((in.touch.y - in.last.y) / w) * in.forceRate;
    const glm::vec3& v = in.velocity;

    if (std::fabs(dx) <= MinCentrifugalDistance) {
        EndCurve();
        return {dx, 0.0f, dz};
    }
    if (changedDirection) {
        if (std::fabs(v.z) <= minVelocityX) {
            CurrCentrifugalDistance = 0.0f;
            return {dx, 0.0f, dz};
        }
        changedDirection = false;
        prevPos = in.position;
        // Fixed for the whole curve; z speeds beyond 6 add no more strength.
        CentrifugalForceZ = in.speed * 0.125f * in.forceRate * std::clamp(v.z / 6.0f, -1.0f, 1.0f);
    }
    if ((v.x > 0.0f) != isRight) {
        // The top reversed in x: this curve is over.
        CurrCentrifugalDistance = 0.0f;
        isRight = v.x > 0.0f;
        changedDirection = true;
        return {dx, 0.0f, dz};
    }
    if (in.centrifugal != 0.0f) {
        const float c = CurveStrength(in.centrifugal, CentrifugalForceZ);
        const float M = MaxCentrifugalDistance;
        // Capped at M, so t stops at 1 and the bend fades to 0.
        CurrCentrifugalDistance = std::min(std::fabs(in.position.x - prevPos.x), M);
        const float t = M > 0.0f ? std::clamp(CurrCentrifugalDistance / M, 0.0f, 1.0f) : 0.0f;
        dz += CurvePush(t, M, c);
    }
    return {dx, 0.0f, dz};
}
