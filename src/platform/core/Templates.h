// Object templates by resource path, and the scene context that hands created objects their references.
#pragma once
#include "core/GameObject.h"
#include <any>
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// Per-scene registry of well-known objects by type: our dependency injection.
class SceneContext {
public:
    template <class T> static void Bind(T* obj) { Map()[typeid(T)] = static_cast<void*>(obj); }
    template <class T> static T* Resolve() {
        auto it = Map().find(typeid(T));
        return it == Map().end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T> static void Unbind() { Map().erase(typeid(T)); }
    static void Clear() { Map().clear(); }  // on every scene load
    // Calls Inject() on every component under obj (including inactive ones).
    static void InjectGameObject(GameObject* obj);

private:
    static std::unordered_map<std::type_index, void*>& Map() {
        static std::unordered_map<std::type_index, void*> m;
        return m;
    }
};

// Components that want scene references implement this; called after Instantiate.
class Injectable {
public:
    virtual ~Injectable() = default;
    virtual void Inject() = 0;
};

class Templates {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;
    static void Register(const std::string& path, Builder builder);
    static bool Exists(const std::string& path);
    static std::vector<std::string> Paths(const std::string& prefix = "");
    static void Clear();
};

// Builds the template at path under parent and injects scene references. A missing template
// logs an error and returns null (callers then do nothing).
GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
