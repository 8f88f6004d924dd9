// Services by type: the one way game code reaches objects of another folder, and how a lower floor asks a higher one.
#pragma once
#include "platform/core/GameObject.h"
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace engine {

// A service is bound under a type, usually an interface declared by the folder that needs it and
// implemented by a folder above. Scene bindings end with every scene load; app bindings last until
// unbound (the services facade, the play mode). A component bound as a service is checked for life on
// every lookup, so a destroyed one reads as unbound, never as a dangling pointer.
//
//   Find<T>()    for what may be absent by design (a preview top has no battle): null, silently.
//   Require<T>() for what must be there: null plus one "error" event a scene and type when it is not,
//                so a binding nobody made shows in the log instead of failing in silence.
class Services {
public:
    enum class Scope { Scene, App };

    // Bind(impl) binds under impl's own type; Bind<Interface>(impl) under an interface it implements.
    template <class T = void, class Impl>
    static void Bind(Impl* impl, Scope scope = Scope::Scene) {
        using Key = std::conditional_t<std::is_void_v<T>, Impl, T>;
        static_assert(std::is_base_of_v<Key, Impl> || std::is_same_v<Key, Impl>, "Bind<T>(impl): impl must be a T");
        Key* asKey = impl;
        const Component* life = nullptr;
        if constexpr (std::is_base_of_v<Component, Impl>) life = impl;
        Put(typeid(Key), static_cast<void*>(asKey), life, scope);
    }

    // Removes the binding only while it is still impl (a newer binding by another object stays).
    template <class T = void, class Impl>
    static void Unbind(Impl* impl) {
        using Key = std::conditional_t<std::is_void_v<T>, Impl, T>;
        Key* asKey = impl;
        Drop(typeid(Key), static_cast<void*>(asKey));
    }

    template <class T> static T* Find() { return static_cast<T*>(Get(typeid(T))); }
    template <class T> static T* Require() { return static_cast<T*>(GetRequired(typeid(T), typeid(T).name())); }

    static void ClearScene();  // on every scene load
    static void ClearAll();    // between tests

private:
    static void Put(std::type_index type, void* ptr, const Component* life, Scope scope);
    static void Drop(std::type_index type, void* ptr);
    static void* Get(std::type_index type);
    static void* GetRequired(std::type_index type, std::string_view name);
};

}  // namespace engine
