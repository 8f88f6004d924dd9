// Keeps a top spinning about its own up axis and upright.
#pragma once
#include "platform/core/GameObject.h"

namespace engine {
class Rigidbody;
}

class Turn : public engine::Component {
public:
    float turnSpeed = 10.0f;         // spin limit, radians per second
    float turnAcceleration = 20.0f;  // radians per second squared, whatever the top weighs
    engine::Rigidbody* m_Rigidbody = nullptr;  // on this same object: lives as long as we do

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
};
