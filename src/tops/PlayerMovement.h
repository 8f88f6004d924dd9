// Steers the player's top from finger drags, tilts it toward where it goes and shakes its model on hits.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "tops/Steering.h"
#include <functional>

namespace engine {
class Rigidbody;
}

// The curve fields (changedDirection, CentrifugalForceZ, ...) come from SteeringCurve.
class PlayerMovement : public engine::Component, public SteeringCurve {
public:
    engine::Ref<engine::Transform> ModelTransform;  // the visual model; none: the top itself
    float speed = 1.0f;                           // drag gain; 0 stops steering (battle decided)
    engine::Rigidbody* m_Rigidbody = nullptr;  // on this same object: lives as long as we do
    bool pressed = false;
    int tiltOfTop = 0;
    bool isShaking = false;
    engine::RoutineHandle corShaking;
    engine::Ref<engine::Transform> ParentTop;
    glm::vec3 prevMovingPos{0.0f};
    glm::vec2 lastMousePos{0.0f};
    glm::vec3 defaultSpawnPos{0.0f};

    void shakingTop();
    void SetDefaultSpawnPos();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    bool HeldTouch(glm::vec2& pos) const;
    int fingerId_ = -1;
};
