// Template registry, Instantiate, and handing created objects their scene references.
#include "platform/core/Templates.h"
#include "platform/core/Log.h"
#include <map>

namespace engine {
namespace {
// Maps resource paths to builder functions and turns a path into a finished object. Instantiate
// runs the builder, makes sure the result hangs under the requested parent, then injects the whole
// subtree, so Inject can rely on the hierarchy being in place. Registering a path again replaces
// its builder.
std::map<std::string, Templates::Builder>& Registry() {
    static std::map<std::string, Templates::Builder> r;
    return r;
}
}  // namespace

void Templates::Register(const std::string& path, Builder builder) { Registry()[path] = std::move(builder); }
bool Templates::Exists(const std::string& path) { return Registry().count(path) > 0; }
void Templates::Clear() { Registry().clear(); }

std::vector<std::string> Templates::Paths(const std::string& prefix) {
    std::vector<std::string> out;
    // Matches only at the start of the key: "ui/" finds "ui/a" but not "b/ui/a", and an empty
    // prefix finds every path. Results come out sorted because the map is.
    for (auto& [k, v] : Registry())
        if (k.rfind(prefix, 0) == 0) out.push_back(k);
    return out;
}

void InjectGameObject(GameObject* obj) {
    if (!obj) return;
    for (auto& c : obj->components())
        if (auto* inj = dynamic_cast<Injectable*>(c.get())) inj->Inject();
    // A copy of the child list, so an Inject that changes parents does not disturb this loop.
    auto kids = obj->transform().children();
    for (Transform* child : kids) InjectGameObject(&child->gameObject());
}

GameObject* Instantiate(const std::string& path, Transform* parent) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        LogError("no template at '" + path + "'");
        return nullptr;
    }
    GameObject* obj = it->second(parent);
    if (!obj) {
        LogError("template '" + path + "' built nothing");
        return nullptr;
    }
    // A builder may ignore the parent it was given. Attaching with false keeps the local pose it
    // set.
    if (parent && obj->transform().parent() != parent) obj->transform().SetParent(parent, false);
    InjectGameObject(obj);
    return obj;
}

GameObject* Instantiate(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    GameObject* obj = Instantiate(path, parent);
    // The pose is in world space and is applied after injection, so Inject still sees the pose
    // from the builder.
    if (obj) obj->transform().SetPositionAndRotation(position, rotation);
    return obj;
}

}  // namespace engine
