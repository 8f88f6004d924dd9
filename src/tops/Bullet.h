// Pooled straight bullets of the cannons: a short flight, a push on the first bot they touch, a spent-bullet puff.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include <string>

namespace engine {
class MeshRenderer;
class Rigidbody;
class SphereCollider;
}  // namespace engine

class BaseBullet : public engine::Component, public engine::Poolable {
public:
    std::string killEffect;  // pooled effect template where the bullet dies
    engine::Ref<engine::MeshRenderer> renderer;
    int power = 1;
    float speed = 5.0f;
    float timeLife = 2.0f;  // seconds
    engine::Ref<engine::Rigidbody> rigidbody;
    bool isActive = false;
    float force = 10.0f;

    // Sets the flight: along dir at speed, pushing a bot with force; radius is its trigger's. The capture
    // configuration, when present, chooses speed, size, colour and radius instead.
    void Init(const glm::vec3& dir, float force, float speed, float radius);
    void OnSpawned() override;
    void OnDeath();
    void SetColor(const glm::vec4& colour);

    // The push a bullet at `from` gives a bot at `to`: the unit vector between them times force (none when
    // they coincide).
    static glm::vec3 PushOf(const glm::vec3& from, const glm::vec3& to, float force);

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    float age_ = 0.0f;
    glm::vec3 at_{0.0f};
};

// The bullet kind the cannons fire; it adds nothing to the base.
class StraightBullet : public BaseBullet {};

// A pooled effect that goes back to its pool once it has played.
class PooledEffect : public engine::Component, public engine::Poolable {
public:
    float lifetime = 0.6f;
    void OnSpawned() override;
    void Update() override;

private:
    float age_ = 0.0f;
};

// The scene object that parents bullets and their spent effects, and can send them all back at once.
class BulletContainer : public engine::Component {
public:
    static BulletContainer* Instance();
    static engine::Transform* InstanceTransform();
    // The scene's container, made when there is none yet.
    static BulletContainer* Ensure();

    // Every active child back to its pool now; HideAllBullet does the same after half a second.
    void DeSpawnAll();
    void HideAllBullet();

    void Awake() override;
    void OnDestroy() override;
};
