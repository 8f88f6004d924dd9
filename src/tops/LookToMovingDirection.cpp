// Facing the travel direction: each listed part looks along the horizontal velocity, turned to face back.
#include "tops/LookToMovingDirection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include <glm/geometric.hpp>

void LookToMovingDirection::Update() {
    if (Objects.empty()) return;
    glm::vec3 v(0.0f);
    if (RootRigidBody) v = RootRigidBody->velocity();
    else if (auto* rb = GetComponent<engine::Rigidbody>()) v = rb->velocity();
    v.y = 0.0f;
    // Standing still has no direction: leave the parts as they are rather than aim them at NaN.
    if (glm::dot(v, v) < 1e-8f) return;
    runVector = glm::normalize(v);
    for (engine::GameObject* o : Objects) {
        if (!o) continue;
        // Aim along the travel direction from where the part is, not at the point near the origin.
        o->transform().LookAt(o->transform().position() + runVector);
        const float yaw = o->transform().localEulerAngles().y;
        o->transform().setLocalEulerAngles({0.0f, yaw + 180.0f, 0.0f});
    }
}
