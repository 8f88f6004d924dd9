// Scene registry and the deferred, always-fresh scene load.
#include "platform/core/SceneManager.h"
#include "platform/core/Services.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/core/World.h"
#include <map>

namespace engine {
namespace {
// Turns scene requests into loads at the end of the frame: a request only notes a name, and
// EndOfFrame later removes the old scene and runs the builder registered for the new one. Direct
// requests wait in g_pending and background ones in g_async, and the direct one is served first.
// Both end in PerformLoad, and a scene must be registered before it is requested.
std::map<std::string, SceneManager::Builder> g_builders;
std::string g_active;
std::string g_pending;
std::shared_ptr<AsyncLoad> g_async;
std::int64_t g_loads = 0;

// Unload hooks run while the old objects still exist, and bindings are cleared only after the
// objects are destroyed, so OnDestroy can still look up services.
void PerformLoad(const std::string& name) {
    for (auto& fn : Engine::Hooks().sceneUnload) fn();
    World::DestroyNonPersistent();
    Services::ClearScene();
    g_active = name;
    g_builders[name]();
    ++g_loads;
    EventLog::Emit("scene_loaded", {{"scene", name}});
    Log("scene loaded: " + name);
    if (SceneManager::onSceneLoaded) SceneManager::onSceneLoaded(name);
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { g_builders[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return g_builders.count(name) > 0; }
std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> out;
    for (auto& [k, v] : g_builders) out.push_back(k);
    return out;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        LogError("no scene named '" + name + "'");
        return;
    }
    g_pending = name;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!IsRegistered(name)) {
        LogError("no scene named '" + name + "'");
        return nullptr;
    }
    g_async = std::make_shared<AsyncLoad>();
    g_async->scene = name;
    return g_async;
}

const std::string& SceneManager::ActiveSceneName() { return g_active; }
std::int64_t SceneManager::LoadCount() { return g_loads; }

void SceneManager::EndOfFrame() {
    if (!g_pending.empty()) {
        // Taken out before loading, so a LoadScene call made by the builder is kept for the next
        // EndOfFrame.
        std::string name = std::move(g_pending);
        g_pending.clear();
        if (g_async && g_async->scene != name) g_async.reset();  // a direct load wins
        PerformLoad(name);
        return;
    }
    if (g_async) {
        // Building is instant here; the "loading" part is holding until activation is allowed.
        if (g_async->progress < 0.9f) {
            // The first call only raises progress from 0 to 0.9, so activation comes at a later
            // EndOfFrame at the earliest.
            g_async->progress = 0.9f;
            return;
        }
        if (g_async->allowSceneActivation) {
            // The global is released before the load, so a background load requested by the
            // builder is not wiped. The local reference lets the holder see isDone only once the
            // scene is built.
            auto op = g_async;
            g_async.reset();
            PerformLoad(op->scene);
            op->progress = 1.0f;
            op->isDone = true;
        }
    }
}

void SceneManager::Reset() {
    g_builders.clear();
    g_active.clear();
    g_pending.clear();
    g_async.reset();
    g_loads = 0;
    onSceneLoaded = nullptr;
}

}  // namespace engine
