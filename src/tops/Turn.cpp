// Spin torque and the upright clamp of every top.
#include "tops/Turn.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include <cmath>

void Turn::Start() { m_Rigidbody = GetComponent<engine::Rigidbody>(); }

void Turn::FixedUpdate() {
    if (!m_Rigidbody) return;
    m_Rigidbody->setMaxAngularVelocity(turnSpeed);
    m_Rigidbody->AddRelativeTorque({0.0f, turnAcceleration, 0.0f}, engine::ForceMode::Acceleration);
}

void Turn::Update() {
    // Tops never topple: only the yaw survives. Any visible tilt comes from the player's pivot.
    const glm::vec3 e = transform().localEulerAngles();
    // A tolerance keeps float noise from teleporting the body every frame.
    if (std::fabs(e.x) > 1e-3f || std::fabs(e.z) > 1e-3f) transform().setLocalEulerAngles({0.0f, e.y, 0.0f});
}
