// The service registry: bindings by type with their scope and, for components, a life check.
#include "platform/core/Services.h"
#include "platform/core/Log.h"
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {
// Keeps one untyped pointer per type and answers lookups from it. A new Put replaces the old
// binding, and a component binding also stores an id, so a lookup can tell the bound component
// from another object later placed at the same address. GetRequired adds one error per missing
// type to what Get does, remembered in Reported until the type is bound or the scene is cleared.
struct Binding {
    void* ptr = nullptr;
    const Component* life = nullptr;  // checked on lookup when set
    std::uint64_t lifeId = 0;
    Services::Scope scope = Services::Scope::Scene;
};

std::unordered_map<std::type_index, Binding>& Map() {
    static std::unordered_map<std::type_index, Binding> m;
    return m;
}
// Types already reported missing in this scene: one error each, not one a frame.
std::unordered_set<std::type_index>& Reported() {
    static std::unordered_set<std::type_index> r;
    return r;
}

std::string Readable(std::string_view mangled) {
    std::string name(mangled);
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free. If
    // demangling fails, the mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : name;
}
}  // namespace

void Services::Put(std::type_index type, void* ptr, const Component* life, Scope scope) {
    Binding b;
    b.ptr = ptr;
    b.life = life;
    b.lifeId = life ? life->id() : 0;
    b.scope = scope;
    Map()[type] = b;
    // Once bound, a type that goes missing again is reported again.
    Reported().erase(type);
}

void Services::Drop(std::type_index type, void* ptr) {
    auto it = Map().find(type);
    // The pointer must match, so a late Unbind by a replaced object leaves its successor bound.
    if (it != Map().end() && it->second.ptr == ptr) Map().erase(it);
}

void* Services::Get(std::type_index type) {
    auto it = Map().find(type);
    if (it == Map().end()) return nullptr;
    const Binding& b = it->second;
    // A dead component's entry stays in the map and simply reads as null.
    if (b.life && !detail::IsAlive(b.lifeId, b.life)) return nullptr;
    return b.ptr;
}

void* Services::GetRequired(std::type_index type, std::string_view name) {
    void* p = Get(type);
    if (!p && Reported().insert(type).second) LogError("no service bound for " + Readable(name));
    return p;
}

void Services::ClearScene() {
    for (auto it = Map().begin(); it != Map().end();)
        it = it->second.scope == Scope::Scene ? Map().erase(it) : std::next(it);
    Reported().clear();
}

void Services::ClearAll() {
    Map().clear();
    Reported().clear();
}

}  // namespace engine
