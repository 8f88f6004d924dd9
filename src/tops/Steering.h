// The player's drag steering: a drag pushes the top, and a sideways drag while it runs bends its path.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// The curve bookkeeping of one drag; PlayerMovement carries it as its own fields.
struct SteeringCurve {
    bool isRight = false;            // sign of the x velocity when the current curve began
    bool changedDirection = true;    // a new curve must be started
    float CentrifugalForceZ = 0.0f;  // strength of the current curve
    float MinCentrifugalDistance = 0.01f;
    float MaxCentrifugalDistance = 6.0f;
    float CurrCentrifugalDistance = 0.0f;
    float minVelocityX = 0.5f;       // minimum |z velocity| to start a curve
    glm::vec3 prevPos{0.0f};         // where the current curve began

    struct Input {
        float speed;              // drag gain (PlayerMovement.speed)
        float forceRate;          // PlayerAddForceRate / 100
        float centrifugal;        // Quorvane_CentrifugalForce / 100
        float screenWidth;        // pixels; both axes are divided by it so drags feel the same both ways
        glm::vec2 touch;          // this step's touch position
        glm::vec2 last;           // the previous step's
        glm::vec3 velocity;       // the body's
        glm::vec3 position;       // the top's
    };

    // One physics step of a drag: the velocity change to add to the body (mass ignored).
    glm::vec3 Step(const Input& in);
    // The finger was lifted: the next drag starts a fresh curve.
    void EndCurve();

    // The curve's amplitude for the centrifugal parameter c0: c0 x F below 1, then +0.25 per unit above it.
    static float CurveStrength(float c0, float F);
    // z push at curve progress t (0..1) of a curve of length maxDistance and amplitude strength:
    // it pulls one way over the first half and the other way over the second.
    static float CurvePush(float t, float maxDistance, float strength);
};
