// Template members of GameObject and Ref (included from GameObject.h).
#pragma once

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(Attach(std::move(c)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyPending_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyPending_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    auto mine = GetComponents<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (Transform* child : transform_.children()) {
        auto sub = child->gameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* o : detail::AllObjects())
        if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
            if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* o : detail::AllObjects())
        if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
            for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class T>
Ref<T>::Ref(T* p) : ptr_(p) {
    if (!p) return;
    if constexpr (std::is_same_v<std::remove_const_t<T>, Transform>) {
        key_ = &p->gameObject();
        id_ = p->gameObject().id();
    } else if constexpr (std::is_base_of_v<Component, T>) {
        key_ = static_cast<const Component*>(p);  // the address the world registered, whatever T's bases
        id_ = p->id();
    } else {
        key_ = p;
        id_ = p->id();
    }
}

template <class T>
T* Ref<T>::get() const {
    if (!ptr_ || !detail::IsAlive(id_, key_)) return nullptr;
    return ptr_;
}

}  // namespace engine
