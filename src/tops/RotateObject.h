// Spins display models (previews, rewards) in place or around a centre.
#pragma once
#include "platform/core/GameObject.h"

class RotateObject : public engine::Component {
public:
    enum class RotationType { self = 0, around = 1 };

    float rotateSpeed = 80.0f;  // degrees per second
    RotationType rotationType = RotationType::self;
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    engine::Ref<engine::Transform> centerPoint;
    engine::Ref<RotateObject> copyAxisFromOtherObject;
    float _rotateSpeed = 0.0f;  // this frame's step

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Routine FlipAxis(RotateObject* self);
};
