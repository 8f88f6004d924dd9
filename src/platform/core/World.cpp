// Live objects, the per-phase component calls and the end-of-frame destroys.
#include "platform/core/World.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include <algorithm>

namespace engine {

// Owns the game objects, starts their components, calls them phase by phase and destroys them. A
// component queued by QueueStart is started by RunStarts, which then enters it in the runner list
// of each phase it takes part in. Destroy marks wait for FlushDestroys, which may run callbacks
// that mark more. Since callbacks can free almost anything, the queues hold a pointer with its id,
// and IsAlive must confirm the pair before the pointer is used.
bool detail::IsAlive(std::uint64_t id, const void* ptr) { return World::IsAlive(id, ptr); }
const std::vector<GameObject*>& detail::AllObjects() { return World::Objects(); }

GameObject* World::NewObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    raw->id_ = NextId();
    alive_[raw->id_] = raw;
    // The world is the sole owner; the other lists hold raw pointers. Appending keeps owned_ and
    // order_ in creation order, which Forget's binary searches need.
    owned_.push_back(std::move(obj));
    order_.push_back(raw);
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

bool World::IsAlive(std::uint64_t id, const void* ptr) {
    auto it = alive_.find(id);
    // The address is compared but never dereferenced, so a dangling pointer may be passed in.
    return it != alive_.end() && it->second == ptr;
}

void World::RegisterComponent(Component* c) { alive_[c->id_] = c; }
void World::UnregisterComponent(Component* c) {
    // frees_ lets RunPhase skip its life checks while nothing has died.
    if (alive_.erase(c->id_)) ++frees_;
}

void World::QueueStart(Component* c) { pendingStarts_.push_back({c, c->id_, c->owner_->id_}); }


// Owner 5 with component 9 comes before owner 6 with component 7. The ids are copies, so sorting
// does not touch components that may be gone.
bool World::StartsBefore(const PendingStart& a, const PendingStart& b) {
    return a.ownerId != b.ownerId ? a.ownerId < b.ownerId : a.id < b.id;
}

void World::RunStarts() {
    // Starting one component can create others; keep going until none is left unstarted. Components
    // start in the order a walk over all objects would meet them: by object, then within the object.
    static std::vector<PendingStart> batch;
    // The cap stops components that keep creating others from hanging the frame; what is left
    // stays queued for the next call.
    for (int pass = 0; pass < 8; ++pass) {
        // What could not start last time cannot start before something is enabled, activated or moved.
        const bool recheck = activationChanges_ != waitingSeenAt_ && !waitingStarts_.empty();
        if (pendingStarts_.empty() && !recheck) break;
        batch.clear();
        // Emptying the queue first means components created by a Start below land in
        // pendingStarts_ and get their turn in the next pass.
        batch.swap(pendingStarts_);
        if (!std::is_sorted(batch.begin(), batch.end(), StartsBefore))
            std::stable_sort(batch.begin(), batch.end(), StartsBefore);
        if (recheck) {
            if (waitingUnsorted_) std::stable_sort(waitingStarts_.begin(), waitingStarts_.end(), StartsBefore);
            // Marks where the new entries end and the waiting ones begin, the two sorted runs that
            // inplace_merge joins.
            const size_t mid = batch.size();
            batch.insert(batch.end(), waitingStarts_.begin(), waitingStarts_.end());
            std::inplace_merge(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(mid), batch.end(),
                               StartsBefore);
            waitingStarts_.clear();
            waitingUnsorted_ = false;
        }
        // Noted before any Start runs, so a Start that activates something triggers a recheck in
        // the next pass.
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
            // Marking and listing come before the call, because Start may destroy the component
            // and p.c could not be used afterwards.
            p.c->started_ = true;
            AddRunner(p);
            any = true;
            p.c->Start();
        }
        if (!any) break;
    }
}

namespace {
// Indexed by phase number: 0 update, 1 fixed update, 2 late update, as passed to RunPhase.
constexpr std::uint8_t kPhaseBit[3] = {Component::kIdleUpdate, Component::kIdleFixedUpdate, Component::kIdleLateUpdate};
}  // namespace

void World::AddRunner(const PendingStart& p) {
    for (int phase = 0; phase < 3; ++phase) {
        if (p.c->idlePhases_ & kPhaseBit[phase]) continue;
        std::vector<PendingStart>& list = runners_[phase];
        // Starts come in this order, so this is nearly always an append.
        if (list.empty() || StartsBefore(list.back(), p)) list.push_back(p);
        else list.insert(std::upper_bound(list.begin(), list.end(), p, StartsBefore), p);
    }
}

// Calls one phase on a snapshot of its runner list, so a component started during the walk has its
// first call in the next one. Disabled or inactive components are skipped but stay listed, while
// idle ones are removed after the walk.
void World::RunPhase(int phase, void (Component::*call)()) {
    std::vector<PendingStart>& list = runners_[phase];
    const std::uint8_t bit = kPhaseBit[phase];
    // What died or went idle since the last walk leaves the list first; the walk then only has to ask
    // about deaths once something is freed during it.
    if (frees_ != runnersFreesSeen_[phase])
        std::erase_if(list, [](const PendingStart& r) { return !IsAlive(r.id, r.c); });
    runnersFreesSeen_[phase] = frees_;
    // Callbacks may start, create or destroy components, so walk a copy; the outermost walk reuses one buffer.
    static std::vector<PendingStart> buffers[3];
    // If a callback runs the same phase again, the inner walk needs its own vector, because the
    // outer one is still reading the shared buffer.
    static int depth[3] = {0, 0, 0};
    std::vector<PendingStart> nested;
    std::vector<PendingStart>& snapshot = depth[phase] == 0 ? buffers[phase] : nested;
    snapshot.assign(list.begin(), list.end());
    ++depth[phase];
    const std::uint64_t frees = frees_;
    bool idleSeen = false;
    for (const PendingStart& r : snapshot) {
        // The dead were removed before the copy, so while the counter stands still each entry is
        // alive and the lookup is saved.
        if (frees_ != frees && !IsAlive(r.id, r.c)) continue;
        Component* c = r.c;
        if (c->idlePhases_ & bit) {
            idleSeen = true;
            continue;
        }
        GameObject* o = c->owner_;
        // Tested right before the call, so a component disabled by an earlier callback is already
        // skipped in this walk.
        if (c->enabled_ && !c->destroyPending_ && !o->destroyed() && o->activeInHierarchy()) (c->*call)();
    }
    --depth[phase];
    if (idleSeen) {
        // Dead entries must go first, since the next filter reads through the component pointer.
        if (frees_ != runnersFreesSeen_[phase])
            std::erase_if(list, [](const PendingStart& r) { return !IsAlive(r.id, r.c); });
        runnersFreesSeen_[phase] = frees_;
        std::erase_if(list, [bit](const PendingStart& r) { return (r.c->idlePhases_ & bit) != 0; });
    }
}

void World::RunFixedUpdate() { RunPhase(1, &Component::FixedUpdate); }
void World::RunUpdate() { RunPhase(0, &Component::Update); }
void World::RunLateUpdate() { RunPhase(2, &Component::LateUpdate); }

void World::MarkDestroy(GameObject* obj, double at) { pendingObjects_.push_back({obj, obj->id_, at}); }
void World::MarkDestroy(Component* c) { pendingComponents_.push_back({c, c->id_}); }

void World::Forget(GameObject* obj) {
    if (alive_.erase(obj->id_)) ++frees_;
    // Both lists are in creation order, which is id order: a destroyed scene of thousands of objects must not
    // search them once per object.
    auto at = std::lower_bound(order_.begin(), order_.end(), obj->id_,
                               [](const GameObject* o, std::uint64_t id) { return o->id_ < id; });
    if (at != order_.end() && *at == obj) order_.erase(at);
    auto it = std::lower_bound(owned_.begin(), owned_.end(), obj->id_,
                               [](const std::unique_ptr<GameObject>& o, std::uint64_t id) { return o->id_ < id; });
    if (it != owned_.end() && it->get() == obj) {
        // The object leaves the list before it is deleted, so code run by its destructor finds
        // owned_ in a consistent state.
        std::unique_ptr<GameObject> dying = std::move(*it);
        owned_.erase(it);
        dying.reset();
    }
}

void World::DestroyNow(GameObject* obj) {
    if (!obj) return;
    DestroyNow(obj, obj->id_);
}

// Destroys children first, then disables all components of the object, then destroys them, so each
// OnDestroy runs with its sibling components already disabled. Forget comes last because it frees
// the object.
void World::DestroyNow(GameObject* obj, std::uint64_t id) {
    // The id is checked before the pointer is touched: an earlier OnDestroy may have freed it.
    if (!obj || !IsAlive(id, obj)) return;
    obj->destroyPending_ = true;
    // Destroying a child removes it from the parent's list, so the loop runs on a copy with ids.
    std::vector<std::pair<GameObject*, std::uint64_t>> kids;
    for (Transform* child : obj->transform().children()) kids.push_back({&child->gameObject(), child->gameObject().id_});
    for (auto& [child, childId] : kids) DestroyNow(child, childId);
    for (auto& c : obj->components_) {
        Routines::StopOwnedBy(c.get());
        // Cleared before the call, so OnDisable is not delivered twice if a callback leads back
        // here.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
    }
    for (auto& c : obj->components_) {
        // A component that never awoke gets no OnDestroy.
        if (c->awoken_) c->OnDestroy();
        Routines::StopOwnedBy(c.get());  // OnDestroy may have started one
        UnregisterComponent(c.get());
    }
    if (Transform* p = obj->transform().parent()) p->DetachChild(&obj->transform());
    obj->transform().parent_ = nullptr;
    // Children still here were attached by callbacks after the copy was taken. They live on as
    // roots, and since that may make them active, waiting starts are rechecked.
    for (Transform* child : obj->transform().children()) child->parent_ = nullptr;
    if (!obj->transform().children().empty()) NoteActivationChange();
    obj->transform().children_.clear();
    Forget(obj);
}

// Repeats because OnDisable and OnDestroy can mark more; after 16 passes the rest waits for the
// next call.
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
            // Erasing the owning pointer frees the component, so it is unregistered beforehand.
            if (it != o->components_.end()) o->components_.erase(it);
        }
        std::vector<PendingDestroy> due, later;
        // At time 2.0 an object marked for 2.0 is due and one for 2.5 stays. The small margin
        // absorbs rounding.
        for (auto& p : pendingObjects_) (p.at <= Time::time + 1e-9 ? due : later).push_back(p);
        pendingObjects_ = std::move(later);
        for (const PendingDestroy& p : due) {
            // Skips objects marked twice or already destroyed along with their parent.
            if (!IsAlive(p.id, p.obj)) continue;
            any = true;
            DestroyNow(p.obj, p.id);
        }
        if (!any) break;
    }
}

void World::DestroyNonPersistent() {
    // Collected first because DestroyNow removes entries from order_. Only roots are tested, so a
    // persistent object below a non-persistent root goes with it.
    std::vector<std::pair<GameObject*, std::uint64_t>> roots;
    for (GameObject* o : order_)
        if (!o->transform().parent() && !o->persistent_) roots.push_back({o, o->id_});
    for (auto& [o, id] : roots) DestroyNow(o, id);
    // Marks on surviving objects are kept, including their delays.
    std::erase_if(pendingObjects_, [](const PendingDestroy& p) { return !IsAlive(p.id, p.obj); });
    std::erase_if(pendingComponents_, [](const PendingComponent& p) { return !IsAlive(p.id, p.c); });
}

void World::Reset() {
    // Without the persistent flag, the normal teardown reaches these objects too and their
    // callbacks run.
    for (GameObject* o : order_) o->persistent_ = false;
    DestroyNonPersistent();
    pendingObjects_.clear();
    pendingComponents_.clear();
    pendingStarts_.clear();
    for (auto& list : runners_) list.clear();
    waitingStarts_.clear();
    waitingUnsorted_ = false;
    owned_.clear();
    order_.clear();
    alive_.clear();
}

}  // namespace engine
