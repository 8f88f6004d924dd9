// GameObject and Component: creation, activation, lookups and the lifecycle calls they trigger.
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include <algorithm>

namespace engine {

// Implements object and component lifetimes on top of World, which holds the objects, the start
// queue and pending destruction. Activation flows down the hierarchy from SetActive through
// PropagateActive to each component's OnActivated or OnDeactivated, and Attach and setEnabled join
// the same path. Flags on the component make Awake run once and keep OnEnable and OnDisable
// paired.
GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string n, Transform* parent) { return World::NewObject(std::move(n), parent); }

void GameObject::Destroy(GameObject* obj, float delay) {
    if (!obj) return;
    // Without a delay the object counts as destroyed at once, though its removal is left to World;
    // with one it stays findable until then.
    if (delay <= 0.0f) obj->destroyPending_ = true;
    // The deadline is in game time, so a time scale of zero holds it back.
    World::MarkDestroy(obj, Time::time + std::max(0.0f, delay));
}

void GameObject::Destroy(Component* c) {
    if (!c) return;
    c->destroyPending_ = true;
    World::MarkDestroy(c);
}

void GameObject::DestroyImmediate(GameObject* obj) {
    if (obj) World::DestroyNow(obj);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Only whole roots survive; a child is kept by keeping its root.
    Transform* t = &obj->transform();
    while (t->parent()) t = t->parent();
    t->gameObject().persistent_ = true;
}

GameObject* GameObject::Find(std::string_view n) {
    for (GameObject* o : World::Objects())
        if (!o->destroyed() && o->name == n && o->activeInHierarchy()) return o;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    for (GameObject* o : World::Objects())
        if (!o->destroyed() && o->tag == t && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    for (GameObject* o : World::Objects())
        if (!o->destroyed() && o->tag == t && o->activeInHierarchy()) out.push_back(o);
    return out;
}

// The mark sits only on the object that was destroyed, so descendants learn of it by walking up
// their parents.
bool GameObject::destroyed() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (t->gameObject().destroyPending_) return true;
    return false;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Under an inactive parent the own flag can change while the effective state does not;
    // comparing both states then skips the callbacks.
    bool before = activeInHierarchy();
    activeSelf_ = active;
    bool after = activeInHierarchy();
    // Only a hierarchy coming alive can let a waiting start go; switching things off happens every frame.
    if (after && !before) World::NoteActivationChange();
    if (before != after) PropagateActive(after);
}

void GameObject::PropagateActive(bool nowActive) {
    // Callbacks may add components or children; walk what exists now.
    size_t n = components_.size();
    // The saved count leaves out components added by callbacks, which Attach activates itself; the
    // second bound guards against a list that shrank.
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (nowActive) c->OnActivated();
        else c->OnDeactivated();
    }
    auto kids = transform_.children();
    for (Transform* child : kids)
        if (child->gameObject().activeSelf_) child->gameObject().PropagateActive(nowActive);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and id must be set before OnActivated, since Awake may already use them.
    raw->owner_ = this;
    raw->id_ = World::NextId();
    components_.push_back(std::move(c));
    World::RegisterComponent(raw);
    // On an inactive object Awake waits until the hierarchy first becomes active.
    if (activeInHierarchy()) raw->OnActivated();
    return raw;
}

Component::~Component() = default;

void Component::OnActivated() {
    if (destroyPending_) return;
    if (!awoken_) {
        // Set before the call so that enabling the component from within Awake cannot run Awake
        // again. A disabled component is still awoken.
        awoken_ = true;
        Awake();
        if (!destroyPending_ && !started_) World::QueueStart(this);
    }
    // Everything is checked again because Awake may have disabled or destroyed the component,
    // switched off its object, or already caused OnEnable through setEnabled.
    if (enabled_ && !enabledCalled_ && !destroyPending_ && owner_->activeInHierarchy()) {
        enabledCalled_ = true;
        OnEnable();
    }
}

void Component::OnDeactivated() {
    // Deactivating the object ends the routines even of a disabled component, whereas
    // setEnabled(false) does not stop them by itself.
    Routines::StopOwnedBy(this);
    if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // The flag is kept, and OnActivated acts on it once the object becomes active.
    if (!owner_->activeInHierarchy()) return;
    if (e) World::NoteActivationChange();
    if (e) {
        OnActivated();
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // The routine is dropped here rather than held for later activation, and the caller gets an
    // empty handle.
    if (!owner_->activeInHierarchy() || destroyed()) {
        Log("StartRoutine on an inactive or destroyed component of '" + owner_->name + "' ignored");
        return {};
    }
    return Routines::Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& h) { Routines::Stop(h); }
void Component::StopAllRoutines() { Routines::StopOwnedBy(this); }

}  // namespace engine
