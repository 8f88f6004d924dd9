// A chip of a broken wing: thrown up, falls back, bounces on what lies below it and settles. Only seen: it is
// no physics body, so a burst of dozens costs the battle's physics nothing and never nudges a top.
#pragma once
#include "platform/core/GameObject.h"
#include <glm/vec3.hpp>

class DebrisChip : public engine::Component {
public:
    // Leaves straight up with what `force` newtons over one fixed step give `mass`; tumbling as it flies.
    void Throw(float force, float mass);

    // Where it comes down: the first solid thing below its start (none: it falls for ever, as off the rim).
    bool HasGround() const { return hasGround_; }
    float GroundY() const { return groundY_; }
    bool Resting() const { return resting_; }
    const glm::vec3& Velocity() const { return velocity_; }

    // The height of the chip's lowest point above its centre (a cube of the object's scale, any way up).
    static constexpr float kHalfHeight = 0.5f;
    static constexpr float kBounce = 0.3f;         // share of the landing speed it leaves the table with
    static constexpr float kSettleSpeed = 0.4f;    // slower than this at a landing, it stays down

    void Start() override;
    void Update() override;

private:
    void FindGround();

    glm::vec3 velocity_{0.0f}, spin_{0.0f};  // spin in degrees a second about the chip's own axes
    float groundY_ = 0.0f;
    bool hasGround_ = false, groundKnown_ = false, resting_ = false;
};
