// Flight and landing of a wing chip, without the physics world.
#include "tops/DebrisChip.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "tops/Layers.h"
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace {
// Chips land on the table and on the arena's solid pieces, never on triggers, wings or other chips.
constexpr int kGroundMask = ~((1 << Layers::Wing) | (1 << Layers::TableVolume) | (1 << Layers::Debris));
constexpr float kGroundSearch = 3.0f;  // a chip starts at wing height: anything further down is the void
}  // namespace

void DebrisChip::Throw(float force, float mass) {
    velocity_ = glm::vec3(0.0f, force * engine::Time::fixedDeltaTime / (mass > 0.0f ? mass : 1.0f), 0.0f);
    // Each chip of a burst tumbles its own way, without a draw from the battle's random numbers.
    const glm::vec3 p = transform().localPosition();
    spin_ = glm::vec3(360.0f + 2400.0f * std::abs(p.x), 540.0f, 300.0f + 2400.0f * std::abs(p.z));
    resting_ = false;
}

void DebrisChip::FindGround() {
    groundKnown_ = true;
    engine::RaycastHit hit;
    const glm::vec3 from = transform().position();
    hasGround_ = engine::Physics::Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), kGroundSearch, &hit, kGroundMask);
    groundY_ = hasGround_ ? hit.point.y : 0.0f;
}

void DebrisChip::Start() {
    if (!groundKnown_) FindGround();
}

void DebrisChip::Update() {
    const float dt = engine::Time::deltaTime;
    if (dt <= 0.0f) return;
    engine::Transform& t = transform();
    velocity_ += engine::Physics::gravity() * dt;
    glm::vec3 pos = t.position() + velocity_ * dt;
    const float floor = groundY_ + kHalfHeight * t.lossyScale().y;
    if (hasGround_ && pos.y <= floor && velocity_.y < 0.0f) {
        pos.y = floor;
        velocity_.y = -velocity_.y * kBounce;
        velocity_.x *= 0.5f;
        velocity_.z *= 0.5f;
        spin_ *= 0.5f;
        if (velocity_.y < kSettleSpeed) resting_ = true;
    }
    t.setPosition(pos);
    t.setLocalRotation(t.localRotation() * glm::quat(glm::radians(spin_ * dt)));
    // A busy battle leaves dozens of chips lying about until their burst goes: they need no frame at all.
    if (resting_) setEnabled(false);
}
