// Object templates by resource path, and handing created objects their scene references.
#pragma once
#include "platform/core/GameObject.h"
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Calls Inject() on every component under obj (including inactive ones): objects made from a template
// take their scene references from the bound services (see Services.h).
void InjectGameObject(GameObject* obj);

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
