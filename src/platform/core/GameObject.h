// Scene objects and their components, with the component lifecycle and deferred destruction.
#pragma once
#include "platform/core/Transform.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Routine;
struct RoutineHandle;
struct Collision;
class Collider;

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    // Creates an object in the running scene (active, at the origin, under parent when given).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Destroys at the end of the frame (or after delay seconds of game time), children first.
    static void Destroy(GameObject* obj, float delay = 0.0f);
    static void Destroy(Component* component);
    static void DestroyImmediate(GameObject* obj);
    // Keeps a root object alive through scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

    static GameObject* Find(std::string_view name);  // active objects only, like the engine we mirror
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    std::uint64_t id() const { return id_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // True once Destroy was called on it or an ancestor (it goes at the frame's end).
    bool destroyed() const;
    bool persistent() const { return persistent_; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Component;
    friend class Transform;
    explicit GameObject(std::string n);
    Component* Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool nowActive);

    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t id_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
};

class Component {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    std::uint64_t id() const { return id_; }
    bool enabled() const { return enabled_; }
    bool started() const { return started_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }
    bool destroyed() const { return destroyPending_ || owner_->destroyed(); }
    const std::string& name() const { return owner_->name; }
    const std::string& tag() const { return owner_->tag; }
    bool CompareTag(std::string_view t) const { return owner_->CompareTag(t); }

    template <class T> T* GetComponent() const { return owner_->GetComponent<T>(); }
    template <class T> T* GetComponentInChildren(bool inc = false) const { return owner_->GetComponentInChildren<T>(inc); }
    template <class T> std::vector<T*> GetComponentsInChildren(bool inc = false) const { return owner_->GetComponentsInChildren<T>(inc); }
    template <class T> T* GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

    // Routines: owned by this component, stopped when it is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Lifecycle, called by the engine.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // A component that does not override a phase lands in these once and is not called for it again:
    // most objects (wing pieces, UI elements, renderers) never update, and walking them every frame cost more
    // than the game's own updates.
    virtual void Update() { idlePhases_ |= kIdleUpdate; }
    virtual void FixedUpdate() { idlePhases_ |= kIdleFixedUpdate; }
    virtual void LateUpdate() { idlePhases_ |= kIdleLateUpdate; }
    virtual void OnDestroy() {}
    // Contacts, delivered after the physics step to the components of both bodies' objects.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}

    // Which contact callbacks a component overrides is not knowable in C++: false keeps a component off the
    // list a contact is delivered to.
    virtual bool HearsContacts() const { return true; }

    static constexpr std::uint8_t kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4;
    // Phases (the kIdle bits) this component turned out not to override.
    std::uint8_t idlePhases() const { return idlePhases_; }

private:
    friend class GameObject;
    friend class World;
    void OnActivated();    // Awake once, then OnEnable when enabled
    void OnDeactivated();  // OnDisable and stop routines
    GameObject* owner_ = nullptr;
    std::uint64_t id_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyPending_ = false;
    std::uint8_t idlePhases_ = 0;
};

// A reference that turns null when its target is destroyed (checked by id, never by dangling address).
// Works for objects, components and transforms (a transform lives and dies with its object).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* p);  // NOLINT: implicit on purpose, reads like a pointer
    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // Converts to the plain pointer, null once the target is gone, so a Ref passes where a T* is taken.
    operator T*() const { return get(); }  // NOLINT: implicit on purpose, as above
    void reset() { ptr_ = nullptr; key_ = nullptr; id_ = 0; }

private:
    T* ptr_ = nullptr;
    const void* key_ = nullptr;  // what the world knows by id_: the object itself, or a transform's owner
    std::uint64_t id_ = 0;
};

namespace detail {
bool IsAlive(std::uint64_t id, const void* ptr);
const std::vector<GameObject*>& AllObjects();
}  // namespace detail

}  // namespace engine

#include "platform/core/GameObject.inl"
