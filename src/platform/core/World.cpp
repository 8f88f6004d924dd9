// Live objects, the per-phase component calls and the end-of-frame destroys.
#include "platform/core/World.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include <algorithm>

namespace engine {

bool detail::IsAlive(std::uint64_t id, const void* ptr) { return World::IsAlive(id, ptr); }
const std::vector<GameObject*>& detail::AllObjects() { return World::Objects(); }

GameObject* World::NewObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    raw->id_ = NextId();
    alive_[raw->id_] = raw;
    owned_.push_back(std::move(obj));
    order_.push_back(raw);
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

bool World::IsAlive(std::uint64_t id, const void* ptr) {
    auto it = alive_.find(id);
    return it != alive_.end() && it->second == ptr;
}

void World::RegisterComponent(Component* c) { alive_[c->id_] = c; }
void World::UnregisterComponent(Component* c) { alive_.erase(c->id_); }

namespace {
template <class Fn>
void ForEachLive(const std::vector<GameObject*>& objects, Fn&& fn) {
    std::vector<GameObject*> snapshot = objects;  // callbacks may create or destroy objects
    for (GameObject* o : snapshot) {
        if (!World::IsAlive(o->id(), o) || o->destroyed() || !o->activeInHierarchy()) continue;
        size_t n = o->components().size();
        for (size_t i = 0; i < n && i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (c->enabled() && !c->destroyed() && o->activeInHierarchy()) fn(c);
        }
    }
}
}  // namespace

void World::RunStarts() {
    // Starting one component can create others; keep going until none is left unstarted.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        std::vector<GameObject*> snapshot = order_;
        for (GameObject* o : snapshot) {
            if (!IsAlive(o->id(), o) || o->destroyed() || !o->activeInHierarchy()) continue;
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->started_ || !c->enabled_ || c->destroyPending_ || !c->awoken_) continue;
                c->started_ = true;
                any = true;
                c->Start();
                if (!IsAlive(o->id(), o)) break;
            }
        }
        if (!any) break;
    }
}

void World::RunFixedUpdate() {
    ForEachLive(order_, [](Component* c) { if (c->started_) c->FixedUpdate(); });
}
void World::RunUpdate() {
    ForEachLive(order_, [](Component* c) { if (c->started_) c->Update(); });
}
void World::RunLateUpdate() {
    ForEachLive(order_, [](Component* c) { if (c->started_) c->LateUpdate(); });
}

void World::MarkDestroy(GameObject* obj, double at) { pendingObjects_.push_back({obj, obj->id_, at}); }
void World::MarkDestroy(Component* c) { pendingComponents_.push_back({c, c->id_}); }

void World::Forget(GameObject* obj) {
    alive_.erase(obj->id_);
    std::erase(order_, obj);
    auto it = std::find_if(owned_.begin(), owned_.end(), [obj](auto& p) { return p.get() == obj; });
    if (it != owned_.end()) {
        std::unique_ptr<GameObject> dying = std::move(*it);
        owned_.erase(it);
        dying.reset();
    }
}

void World::DestroyNow(GameObject* obj) {
    if (!obj) return;
    DestroyNow(obj, obj->id_);
}

void World::DestroyNow(GameObject* obj, std::uint64_t id) {
    // The id is checked before the pointer is touched: an earlier OnDestroy may have freed it.
    if (!obj || !IsAlive(id, obj)) return;
    obj->destroyPending_ = true;
    std::vector<std::pair<GameObject*, std::uint64_t>> kids;
    for (Transform* child : obj->transform().children()) kids.push_back({&child->gameObject(), child->gameObject().id_});
    for (auto& [child, childId] : kids) DestroyNow(child, childId);
    for (auto& c : obj->components_) {
        Routines::StopOwnedBy(c.get());
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (auto& c : obj->components_) {
        if (c->awoken_) c->OnDestroy();
        Routines::StopOwnedBy(c.get());  // OnDestroy may have started one
        UnregisterComponent(c.get());
    }
    if (Transform* p = obj->transform().parent()) p->DetachChild(&obj->transform());
    obj->transform().parent_ = nullptr;
    for (Transform* child : obj->transform().children()) child->parent_ = nullptr;
    obj->transform().children_.clear();
    Forget(obj);
}

void World::FlushDestroys() {
    for (int pass = 0; pass < 16; ++pass) {
        bool any = false;
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (const PendingComponent& pc : comps) {
            Component* c = pc.c;
            if (!IsAlive(pc.id, c)) continue;
            any = true;
            GameObject* o = c->owner_;
            Routines::StopOwnedBy(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            Routines::StopOwnedBy(c);
            UnregisterComponent(c);
            auto it = std::find_if(o->components_.begin(), o->components_.end(),
                                   [c](auto& p) { return p.get() == c; });
            if (it != o->components_.end()) o->components_.erase(it);
        }
        std::vector<PendingDestroy> due, later;
        for (auto& p : pendingObjects_) (p.at <= Time::time + 1e-9 ? due : later).push_back(p);
        pendingObjects_ = std::move(later);
        for (const PendingDestroy& p : due) {
            if (!IsAlive(p.id, p.obj)) continue;
            any = true;
            DestroyNow(p.obj, p.id);
        }
        if (!any) break;
    }
}

void World::DestroyNonPersistent() {
    std::vector<std::pair<GameObject*, std::uint64_t>> roots;
    for (GameObject* o : order_)
        if (!o->transform().parent() && !o->persistent_) roots.push_back({o, o->id_});
    for (auto& [o, id] : roots) DestroyNow(o, id);
    std::erase_if(pendingObjects_, [](const PendingDestroy& p) { return !IsAlive(p.id, p.obj); });
    std::erase_if(pendingComponents_, [](const PendingComponent& p) { return !IsAlive(p.id, p.c); });
}

void World::Reset() {
    for (GameObject* o : order_) o->persistent_ = false;
    DestroyNonPersistent();
    pendingObjects_.clear();
    pendingComponents_.clear();
    owned_.clear();
    order_.clear();
    alive_.clear();
}

}  // namespace engine
