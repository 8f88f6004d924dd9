// Reusable objects made from templates: taken when needed and put back instead of destroyed (bullets, effects).
#pragma once
#include "platform/core/GameObject.h"
#include <cstddef>
#include <string>

namespace engine {

// Components of a pooled object that hear when it is taken from the pool and when it goes back.
class Poolable {
public:
    virtual ~Poolable() = default;
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
};

class ObjectPool {
public:
    // An object of the template, placed and active: a parked one when there is one, else a new one (null
    // when the template does not exist). Every Poolable component on it hears OnSpawned.
    static GameObject* Spawn(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr);
    // Parks a spawned object (inactive, under the pool's root) for the next Spawn; its Poolable components
    // hear OnDespawned first. An object the pool did not make is destroyed instead; a parked one is left alone.
    static void Despawn(GameObject* obj);
    // Whether the pool made this object and it is out (spawned, not parked).
    static bool IsSpawned(const GameObject* obj);
    // Parked objects of a template, and objects of it that are out.
    static size_t ParkedCount(const std::string& path);
    static size_t SpawnedCount(const std::string& path);
    // Parked objects beyond this many a template are destroyed rather than kept (0: no limit).
    static inline size_t maxParked = 64;
    // Forgets every object (a scene load destroys them with the scene).
    static void Clear();
};

}  // namespace engine
