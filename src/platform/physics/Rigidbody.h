// A rigid body: mass, velocities, constraints and forces, simulated by Bullet on the fixed step.
#pragma once
#include "platform/core/GameObject.h"
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a | b; }
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float m);
    // Linear and angular drag: each step the velocity is scaled by max(0, 1 - drag * dt).
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool k);
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool d);

    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    // Radians per second, world space.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float w);

    // Centre of mass in the body's local space; computed from the colliders until set.
    glm::vec3 centerOfMass() const;
    void setCenterOfMass(const glm::vec3& c);
    void ResetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;
    // Principal moments about the centre of mass; computed from the colliders until set.
    glm::vec3 inertiaTensor() const;
    void setInertiaTensor(const glm::vec3& t);
    void ResetInertiaTensor();

    glm::vec3 position() const;
    glm::quat rotation() const;
    // Kinematic bodies travel there during the next step (pushing what is in the way); dynamic ones jump.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // A push away from position that fades linearly to nothing at radius (radius 0: no fade);
    // upwardsModifier lowers the apparent centre so bodies are also thrown up.
    void AddExplosionForce(float force, const glm::vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    // Bodies never fall asleep by themselves (a spinning top must not freeze); these are explicit.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const { return sleeping_; }
    // Opt-in for bodies that only have to come to rest (debris): once nearly still for a quarter of a second
    // the body falls asleep, costing nothing until something hits it.
    void setSleepWhenSettled(bool settle) { sleepWhenSettled_ = settle; }
    bool sleepWhenSettled() const { return sleepWhenSettled_; }

    void OnEnable() override;
    void OnDisable() override;
    bool HearsContacts() const override { return false; }

    btRigidBody* bulletBody() const { return body_.get(); }

private:
    friend class PhysicsImpl;
    bool Ready() const;  // builds pending shape changes; false when the body is not in the world

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    bool sleeping_ = false;
    bool sleepWhenSettled_ = false;
    float stillTime_ = 0.0f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<Collider*> solids_;    // by child index of the compound
    std::vector<Collider*> triggers_;  // attached triggers, placed with the body every substep
    bool dirty_ = true;
    bool inWorld_ = false;
    bool customCom_ = false;
    bool customInertia_ = false;
    glm::vec3 com_{0.0f};      // in the body frame (scaled units, body rotation)
    glm::vec3 inertia_{1.0f};
    unsigned long long writtenVersion_ = ~0ull;
    bool hasTarget_ = false;
    glm::vec3 targetPos_{0.0f};
    glm::quat targetRot_{1, 0, 0, 0};
    glm::vec3 stepStartVelocity_{0.0f};
    // The poses of the last two steps, for drawing in between; history starts again after a move by code.
    glm::vec3 prevPos_{0.0f}, currPos_{0.0f};
    glm::quat prevRot_{1, 0, 0, 0}, currRot_{1, 0, 0, 0};
    bool poseHistory_ = false;
    bool drawnBetween_ = false;
};

}  // namespace engine
