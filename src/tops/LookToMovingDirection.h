// Turns decorative parts of a top toward where it is going.
#pragma once
#include "platform/core/GameObject.h"
#include <vector>

namespace engine {
class Rigidbody;
}

class LookToMovingDirection : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> RootRigidBody;
    std::vector<engine::GameObject*> Objects;
    glm::vec3 runVector{0.0f};

    void Update() override;
};
