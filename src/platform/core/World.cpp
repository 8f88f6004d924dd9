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
void World::UnregisterComponent(Component* c) {
    if (alive_.erase(c->id_)) ++frees_;
}

void World::QueueStart(Component* c) { pendingStarts_.push_back({c, c->id_, c->owner_->id_}); }

namespace {
template <class Fn>
void ForEachLive(const std::vector<GameObject*>& objects, std::uint8_t phase, Fn&& fn) {
    // Callbacks may create or destroy objects, so walk a copy; the outermost walk reuses one buffer.
    static std::vector<GameObject*> buffer;
    static int depth = 0;
    std::vector<GameObject*> nested;
    std::vector<GameObject*>& snapshot = depth == 0 ? buffer : nested;
    snapshot.assign(objects.begin(), objects.end());
    ++depth;
    const std::uint64_t frees = World::Frees();
    auto runs = [phase](const Component* c) { return c->started() && !(c->idlePhases() & phase); };
    for (GameObject* o : snapshot) {
        // Only once something was freed can an entry of the copy be gone.
        if (World::Frees() != frees && !World::IsAlive(o->id(), o)) continue;
        // Most objects hold nothing that runs in this phase: their hierarchy is not worth walking.
        if (std::none_of(o->components().begin(), o->components().end(), [&](auto& c) { return runs(c.get()); }))
            continue;
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        size_t n = o->components().size();
        for (size_t i = 0; i < n && i < o->components().size(); ++i) {
            Component* c = o->components()[i].get();
            if (runs(c) && c->enabled() && !c->destroyed() && o->activeInHierarchy()) fn(c);
        }
    }
    --depth;
}
}  // namespace

bool World::StartsBefore(const PendingStart& a, const PendingStart& b) {
    return a.ownerId != b.ownerId ? a.ownerId < b.ownerId : a.id < b.id;
}

void World::RunStarts() {
    // Starting one component can create others; keep going until none is left unstarted. Components
    // start in the order a walk over all objects would meet them: by object, then within the object.
    static std::vector<PendingStart> batch;
    for (int pass = 0; pass < 8; ++pass) {
        // What could not start last time cannot start before something is enabled, activated or moved.
        const bool recheck = activationChanges_ != waitingSeenAt_ && !waitingStarts_.empty();
        if (pendingStarts_.empty() && !recheck) break;
        batch.clear();
        batch.swap(pendingStarts_);
        if (!std::is_sorted(batch.begin(), batch.end(), StartsBefore))
            std::stable_sort(batch.begin(), batch.end(), StartsBefore);
        if (recheck) {
            if (waitingUnsorted_) std::stable_sort(waitingStarts_.begin(), waitingStarts_.end(), StartsBefore);
            const size_t mid = batch.size();
            batch.insert(batch.end(), waitingStarts_.begin(), waitingStarts_.end());
            std::inplace_merge(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(mid), batch.end(),
                               StartsBefore);
            waitingStarts_.clear();
            waitingUnsorted_ = false;
        }
        waitingSeenAt_ = activationChanges_;
        bool any = false;
        for (size_t k = 0; k < batch.size(); ++k) {
            const PendingStart& p = batch[k];
            if (!IsAlive(p.id, p.c) || p.c->started_) continue;  // gone, or started some other way
            GameObject* o = p.c->owner_;
            if (!p.c->enabled_ || p.c->destroyPending_ || !p.c->awoken_ || o->destroyed() || !o->activeInHierarchy()) {
                // Starts once it is enabled and active.
                if (!waitingStarts_.empty() && StartsBefore(p, waitingStarts_.back())) waitingUnsorted_ = true;
                waitingStarts_.push_back(p);
                continue;
            }
            p.c->started_ = true;
            any = true;
            p.c->Start();
        }
        if (!any) break;
    }
}

void World::RunFixedUpdate() {
    ForEachLive(order_, Component::kIdleFixedUpdate, [](Component* c) { c->FixedUpdate(); });
}
void World::RunUpdate() {
    ForEachLive(order_, Component::kIdleUpdate, [](Component* c) { c->Update(); });
}
void World::RunLateUpdate() {
    ForEachLive(order_, Component::kIdleLateUpdate, [](Component* c) { c->LateUpdate(); });
}

void World::MarkDestroy(GameObject* obj, double at) { pendingObjects_.push_back({obj, obj->id_, at}); }
void World::MarkDestroy(Component* c) { pendingComponents_.push_back({c, c->id_}); }

void World::Forget(GameObject* obj) {
    if (alive_.erase(obj->id_)) ++frees_;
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
    if (!obj->transform().children().empty()) NoteActivationChange();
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
    pendingStarts_.clear();
    waitingStarts_.clear();
    waitingUnsorted_ = false;
    owned_.clear();
    order_.clear();
    alive_.clear();
}

}  // namespace engine
