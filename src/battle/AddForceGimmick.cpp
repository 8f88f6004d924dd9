// Pusher phases (active / cooling) and the push itself.
#include "battle/AddForceGimmick.h"
#include "battle/TopBody.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include <glm/glm.hpp>

engine::ForceMode AddForceGimmick::ToForceMode(ForceModeType type) {
    switch (type) {
        case ForceModeType::Force: return engine::ForceMode::Force;
        case ForceModeType::Impulse: return engine::ForceMode::Impulse;
        case ForceModeType::VelocityChange: return engine::ForceMode::VelocityChange;
        case ForceModeType::Acceleration: break;
    }
    return engine::ForceMode::Acceleration;
}

void AddForceGimmick::SettingOneAwake() {
    cooling = false;
    oneAwake = false;
    coolRemainingTime = coolTime;
    awakingRemainingTime = awakingTime;
}

void AddForceGimmick::Start() {
    focreType = ToForceMode(ForceModeSelect);
    SettingOneAwake();
}

void AddForceGimmick::Update() { Tick(engine::Time::deltaTime); }

void AddForceGimmick::Tick(float dt) {
    if (cooling) {
        if (coolTime == 0.0f) {
            cooling = false;  // no rest at all: active again in this very frame
        } else {
            if (coolRemainingTime < 0.0f) {
                coolRemainingTime = coolTime;
                cooling = false;
            }
            coolRemainingTime -= dt;
            return;
        }
    }
    if (awakingRemainingTime < 0.0f && (!HitAndOneAwake || oneAwake)) {
        awakingRemainingTime = awakingTime;
        oneAwake = false;
        // Without a rest time the zone never goes quiet, not even for the frame between phases.
        cooling = coolTime != 0.0f;
    }
    awakingRemainingTime -= dt;
}

glm::vec3 AddForceGimmick::PushFor(const glm::vec3& position) const {
    if (cooling) return glm::vec3(0.0f);
    glm::vec3 from = transform().position();
    glm::vec3 d = target ? target->transform().position() - from : position - from;
    float len = glm::length(d);
    // A top exactly on the zone's centre (or on the target) has no direction to be pushed in.
    if (!(len > 1e-6f)) return glm::vec3(0.0f);
    return d / len * PowForNormlize * pow;
}

void AddForceGimmick::Push(engine::Collider& other) {
    if (cooling) return;
    engine::GameObject* top = TopBodyOf(other);
    if (!top) return;
    if (HitAndOneAwake) oneAwake = true;
    engine::Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    glm::vec3 force = PushFor(top->transform().position());
    if (force != glm::vec3(0.0f)) body->AddForce(force, focreType);
}
