// The set of live objects and the end-of-frame work: deferred destroys and pending starts.
#pragma once
#include "platform/core/GameObject.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class World {
public:
    static GameObject* NewObject(std::string name, Transform* parent);
    static const std::vector<GameObject*>& Objects() { return order_; }
    static bool IsAlive(std::uint64_t id, const void* ptr);
    // Counts objects and components freed so far: a loop that saw it unchanged knows nothing it holds died.
    static std::uint64_t Frees() { return frees_; }
    // An awoken component waits here for its first Start.
    static void QueueStart(Component* c);
    // Something was enabled, activated or moved to another parent: a component that could not start
    // before may be able to now.
    static void NoteActivationChange() { ++activationChanges_; }
    static std::uint64_t NextId() { return ++nextId_; }

    // Lifecycle phases, called by the frame loop.
    static void RunStarts();
    static void RunFixedUpdate();
    static void RunUpdate();
    static void RunLateUpdate();
    // Destroys what was marked, including delayed destroys whose time has come.
    static void FlushDestroys();
    // Scene change: destroys every object not kept across loads, immediately.
    static void DestroyNonPersistent();
    // Tears everything down (tests and shutdown).
    static void Reset();

    static void MarkDestroy(GameObject* obj, double atGameTime);
    static void MarkDestroy(Component* c);
    static void DestroyNow(GameObject* obj);
    static void DestroyNow(GameObject* obj, std::uint64_t id);
    static void RegisterComponent(Component* c);
    static void UnregisterComponent(Component* c);

private:
    friend class GameObject;
    static void Forget(GameObject* obj);
    static inline std::vector<std::unique_ptr<GameObject>> owned_;
    static inline std::vector<GameObject*> order_;
    static inline std::unordered_map<std::uint64_t, const void*> alive_;
    struct PendingDestroy {
        GameObject* obj;
        std::uint64_t id;  // checked before the pointer is touched: the object may be gone already
        double at;
    };
    static inline std::vector<PendingDestroy> pendingObjects_;
    struct PendingComponent {
        Component* c;
        std::uint64_t id;
    };
    static inline std::vector<PendingComponent> pendingComponents_;
    static inline std::uint64_t nextId_ = 0;
    static inline std::uint64_t frees_ = 0;
    struct PendingStart {
        Component* c;
        std::uint64_t id, ownerId;
    };
    static inline std::vector<PendingStart> pendingStarts_;
    static bool StartsBefore(const PendingStart& a, const PendingStart& b);
    // Per phase (update, fixed update, late update), the started components that may still run in it, in the
    // order a walk over the objects would meet them (by object, then within the object). A component leaves
    // its list once it is gone or turns out idle in that phase: the walk never visits the thousands of
    // renderers, colliders and wing pieces that never update.
    static inline std::vector<PendingStart> runners_[3];
    static inline std::uint64_t runnersFreesSeen_[3] = {0, 0, 0};
    static void AddRunner(const PendingStart& p);
    static void RunPhase(int phase, void (Component::*call)());
    // Queued components that could not start (disabled, or on an inactive object), looked at again only
    // after an activation change; in start order unless waitingUnsorted_.
    static inline std::vector<PendingStart> waitingStarts_;
    static inline bool waitingUnsorted_ = false;
    static inline std::uint64_t activationChanges_ = 0;
    static inline std::uint64_t waitingSeenAt_ = 0;
};

}  // namespace engine
