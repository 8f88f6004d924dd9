// Shared internals of the physics module: world state, glm/Bullet conversions, body and contact bookkeeping.
#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <map>
#include <set>
#include <vector>

namespace engine {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// What a collision object stands for: a body's compound, or one collider's own object.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct RawContact {
    glm::vec3 point;
    glm::vec3 normal;  // from the pair's second collider towards the first
    float separation;
};

// One touching collider pair seen during the current step (first = lower component id).
struct ContactRecord {
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::uint64_t ida = 0, idb = 0;
    bool trigger = false;
    int substep = -1;
    std::vector<RawContact> points;
    glm::vec3 impulseOnA{0.0f};
};

struct PairState {
    std::uint64_t ida = 0, idb = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
};

class PhysicsImpl;

// Runs our per-substep work inside Bullet's own substep loop, so forces accumulate over the whole step.
class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void internalSingleStepSimulation(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;
};

struct PhysicsState {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<StepWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<Rigidbody*> bodies;  // enabled bodies in the order they were enabled
    std::unordered_map<const GameObject*, Rigidbody*> bodyOf;
    unsigned long long bodiesChanged = 0;  // counts every change of bodyOf
    std::vector<Collider*> colliders;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;  // freed once no compound holds them

    std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs;  // collider ids, lower first
    std::uint32_t layerMask[32];
    bool anyLayerIgnored = false;

    int substep = 0;
    int substepsThisStep = 1;
    std::vector<ContactRecord> records;
    // Collider id pair -> its entry in records; hashed, since a crowded step sees thousands of pairs.
    struct PairHash {
        size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const noexcept {
            return std::hash<std::uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
        }
    };
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, size_t, PairHash> recordIndex;
    std::vector<PairState> touching;  // pairs in contact after the last dispatch, sorted by ids
};

class PhysicsImpl {
public:
    static PhysicsState* S();  // null while not installed

    static void RegisterBody(Rigidbody* rb);
    static void UnregisterBody(Rigidbody* rb);
    static void RegisterCollider(Collider* c);
    static void UnregisterCollider(Collider* c);
    static void MarkOwnerDirty(Collider* c);

    // Brings Bullet up to date with the scene: hierarchy and shape changes, teleports, kinematic targets.
    static void Prepare();
    static void Step(float dt);
    static void WriteBack();
    static void SettleBodies(float dt);  // puts bodies that asked for it to sleep once they are still
    static void Rebuild(Rigidbody* rb);
    static void ApplyBodySettings(Rigidbody* rb);
    static btTransform BodyWorldFromTransform(const Rigidbody* rb, const glm::vec3& pos, const glm::quat& rot);
    static btTransform ColliderWorld(const Collider* c);

    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);
    static Rigidbody* BodyOf(const btCollisionObject* obj);
    static Rigidbody* OwnerOf(const Collider* c) { return c->owner_; }
    static glm::vec3 StartVelocity(const Rigidbody* rb) { return rb ? rb->stepStartVelocity_ : glm::vec3(0.0f); }
    static bool PairAllowed(const Collider* a, const Collider* b);
    static bool ObjectsMayMeet(const btCollisionObject* a, const btCollisionObject* b);
    static void CleanPairs(btCollisionObject* obj);
    static void CleanAllPairs();

    // Drawn frames between steps.
    static void DrawBetweenSteps();
    static void RestoreStepPoses();
    // Substep hooks.
    static void PlaceAttachedTriggers();
    static void EnforceLimits();
    static void GatherContacts();
    // Adds one touching point of a collider pair to this step's records.
    static void RecordPoint(Collider* a, Collider* b, bool trigger, const glm::vec3& point, const glm::vec3& normalFromB,
                            float separation, float impulse);
    // Trigger pairs need only "do they overlap": answered by GJK alone, never Bullet's full contact generation.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    // After the step.
    static void DispatchContacts();
    static void ForgetContacts(Collider* c);
};

}  // namespace engine
