// What a contact callback receives: the other side of the contact, seen from the receiver.
#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // points from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0.0f;  // negative while the shapes overlap
};

struct Collision {
    GameObject* gameObject = nullptr;  // the other body's object (its collider's when static)
    Collider* collider = nullptr;      // the OTHER collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, null when static
    Transform* transform = nullptr;
    glm::vec3 relativeVelocity{0.0f};  // other body's velocity minus ours, taken before the step
    glm::vec3 impulse{0.0f};           // total impulse the step applied to us through this contact
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
