// The object pool: parked objects per template, tracked by id so a destroyed object is never handed out.
#include "platform/core/ObjectPool.h"
#include "platform/core/Templates.h"
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Recycles template-made objects by moving them between a parked list per path and a record of
// those that are out. Spawn takes from the list or instantiates, then records the object by id;
// Despawn uses that record to find the list it returns to. Both hold Refs, so an object destroyed
// elsewhere reads as null instead of dangling.
struct State {
    std::unordered_map<std::string, std::vector<Ref<GameObject>>> parked;
    struct Out {
        std::string path;
        Ref<GameObject> obj;
    };
    std::unordered_map<std::uint64_t, Out> spawned;  // by object id
    std::unordered_map<std::uint64_t, std::string> parkedIds;
    Ref<GameObject> root;
};
State& S() {
    static State s;
    return s;
}

// The parking place: one inactive object of the running scene, made on first use.
Transform* Root() {
    State& s = S();
    // Also true after the old root was destroyed, so a new one replaces it.
    if (!s.root) {
        s.root = GameObject::Create("ObjectPool");
        s.root->SetActive(false);
    }
    return &s.root->transform();
}

template <class F> void EachPoolable(GameObject* obj, F f) {
    for (Poolable* p : obj->GetComponentsInChildren<Poolable>(true)) f(p);
}

}  // namespace

GameObject* ObjectPool::Spawn(const std::string& path, const glm::vec3& position, const glm::quat& rotation,
                              Transform* parent) {
    State& s = S();
    GameObject* obj = nullptr;
    auto& list = s.parked[path];
    // Takes the most recently parked object first and discards entries that are gone or awaiting
    // destruction.
    while (!list.empty() && !obj) {
        Ref<GameObject> r = list.back();
        list.pop_back();
        if (r && !r->destroyed()) obj = r.get();
        if (r) s.parkedIds.erase(r->id());
    }
    if (obj) {
        obj->transform().SetParent(parent, false);
        // Placed before activation, so code that activation triggers sees the new position.
        obj->transform().SetPositionAndRotation(position, rotation);
        obj->SetActive(true);
    } else {
        obj = Instantiate(path, position, rotation, parent);
        if (!obj) return nullptr;
    }
    // Drops records of objects destroyed without Despawn; this walks the whole map on each call.
    std::erase_if(s.spawned, [](const auto& e) { return !e.second.obj; });
    s.spawned[obj->id()] = {path, Ref<GameObject>(obj)};
    EachPoolable(obj, [](Poolable* p) { p->OnSpawned(); });
    return obj;
}

void ObjectPool::Despawn(GameObject* obj) {
    if (!obj) return;
    State& s = S();
    // A second Despawn must stop here: with no spawned record, it would otherwise destroy an
    // object still in the parked list.
    if (s.parkedIds.count(obj->id())) return;
    auto it = s.spawned.find(obj->id());
    if (it == s.spawned.end()) {
        GameObject::Destroy(obj);
        return;
    }
    // Copied because erasing the record frees the original string.
    const std::string path = it->second.path;
    s.spawned.erase(it);
    EachPoolable(obj, [](Poolable* p) { p->OnDespawned(); });
    auto& list = s.parked[path];
    std::erase_if(list, [](const Ref<GameObject>& r) { return !r; });
    // Dead entries were removed just above, so only existing objects count: at a limit of 64, the
    // 64th is parked and the 65th destroyed.
    if (maxParked > 0 && list.size() >= maxParked) {
        GameObject::Destroy(obj);
        return;
    }
    obj->SetActive(false);
    obj->transform().SetParent(Root(), false);
    list.emplace_back(obj);
    s.parkedIds[obj->id()] = path;
}

bool ObjectPool::IsSpawned(const GameObject* obj) { return obj && S().spawned.count(obj->id()) > 0; }

size_t ObjectPool::ParkedCount(const std::string& path) {
    auto it = S().parked.find(path);
    if (it == S().parked.end()) return 0;
    size_t n = 0;
    // Adds one per usable entry; objects awaiting destruction are not counted.
    for (const auto& r : it->second) n += r && !r->destroyed();
    return n;
}

size_t ObjectPool::SpawnedCount(const std::string& path) {
    size_t n = 0;
    for (const auto& [id, out] : S().spawned) n += out.obj && !out.obj->destroyed() && out.path == path;
    return n;
}

// Drops the records and the root reference without destroying any object; the next parking makes a
// new root.
void ObjectPool::Clear() { S() = State{}; }

}  // namespace engine
