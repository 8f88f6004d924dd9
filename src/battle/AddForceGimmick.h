// A pusher zone on the table: alternates between shoving tops that pass through it and resting.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

class AddForceGimmick : public engine::Component {
public:
    enum class ForceModeType { Acceleration = 0, Force = 1, Impulse = 2, VelocityChange = 3 };

    engine::Ref<engine::GameObject> target;  // set: tops are pushed towards it; unset: away from the zone
    float pow = 1.0f;
    float coolTime = 1.0f;
    float coolRemainingTime = 1.0f;
    bool cooling = false;
    float awakingTime = 1.0f;
    float awakingRemainingTime = 1.0f;
    float PowForNormlize = 10.0f;
    ForceModeType ForceModeSelect = ForceModeType::Acceleration;
    engine::ForceMode focreType = engine::ForceMode::Acceleration;
    bool HitAndOneAwake = false;  // an active phase lasts until it has pushed at least once
    bool oneAwake = false;

    static engine::ForceMode ToForceMode(ForceModeType type);

    // Back to the start of an active phase.
    void SettingOneAwake();
    // One frame of the phase clock.
    void Tick(float dt);
    // The push a top at `position` gets now (zero while cooling or when the direction is undefined).
    glm::vec3 PushFor(const glm::vec3& position) const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override { Push(other); }
    void OnTriggerStay(engine::Collider& other) override { Push(other); }

private:
    void Push(engine::Collider& other);
};
