// Physics overhead on the game's own battle bodies: an arena, the player's top and bots with drawn wings,
// stepped through the engine (step, triggers, contact dispatch) versus the same Bullet bodies in bare Bullet
// that keeps the game's rules (spin limit, per-collider materials, which layers meet), so both live one battle.
#include "battle/ArenaTemplates.h"
#include "battle/MapController.h"
#include "common/FreshRun.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"
#include "state/Data.h"
#include "tops/HitSparkTemplates.h"
#include "tops/Layers.h"
#include "tops/TopTemplates.h"
#include "tops/Turn.h"
#include "tops/WingData.h"
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr int kRound = 100;  // steps between restarts, the same in both worlds

// A pull towards the table centre keeps the tops meeting each other, as chasing does in a battle.
glm::vec3 Pull(const glm::vec3& p) { return glm::vec3(-p.x, 0.0f, -p.z) * 3.0f; }

struct Start {
    glm::vec3 position;
    glm::quat rotation;
    float spin;  // the top's own turn speed, which is also its spin limit in a battle
};

// The battle: built from the game's templates, then every game component switched off so both worlds
// simulate bodies only, driven the same way.
struct BattleBodies {
    std::vector<Rigidbody*> tops;
    std::vector<Start> starts;
    int children = 0;

    explicit BattleBodies(int bots) {
        FreshRun(QV_TEST_ASSETS, 5);
        Physics::Shutdown();
        Physics::Install();
        Audio::Install(true);
        Time::fixedDeltaTime = kStep;
        Layers::Configure();
        RegisterArenaTemplates();
        RegisterHitSparkTemplates();
        TopTemplates::RegisterAll();
        Data::WingPoints = WingStrokes{{{1, 0, 0}, {0, 0, 0}, {0.15f, 0.08f, 0}, {0.3f, 0.1f, 0}, {0.45f, 0.02f, 0}}};
        Data::CurrentWingLevel(7);
        MapController* arena = MapController::LoadMap("Stage3", 0);
        auto spawn = [&](const std::string& path, glm::vec3 at) {
            GameObject* top = Instantiate(path);
            if (!top) return;
            top->transform().setPosition(at);
            if (auto* rb = top->GetComponent<Rigidbody>()) tops.push_back(rb);
        };
        spawn("Prefabs/Tops/Top1", {0.0f, 0.3f, -2.2f});
        for (int i = 0; i < bots; ++i) {
            Transform* p = arena ? arena->GetEnemySpawnPoint(i) : nullptr;
            spawn("Prefabs/Bots/Bot " + std::to_string(3 + i), p ? p->position() : glm::vec3(2.0f * i, 0.3f, 2.0f));
        }
        for (int i = 0; i < 3; ++i) Engine::RunFrame(0.0f);  // starts: the wings are drawn
        for (Rigidbody* rb : tops)
            if (auto* turn = rb->GetComponent<Turn>()) rb->setMaxAngularVelocity(turn->turnSpeed);
        for (GameObject* o : GameObject::FindObjectsOfType<GameObject>(true))
            for (auto& c : o->components())
                if (!dynamic_cast<Rigidbody*>(c.get()) && !dynamic_cast<Collider*>(c.get())) c->setEnabled(false);
        for (Rigidbody* rb : tops) {
            starts.push_back({rb->position(), rb->rotation(), rb->maxAngularVelocity()});
            children += static_cast<int>(rb->gameObject().GetComponentsInChildren<Collider>().size());
        }
        Restart();
    }
    void Restart() {
        for (size_t i = 0; i < tops.size(); ++i) {
            tops[i]->transform().SetPositionAndRotation(starts[i].position, starts[i].rotation);
            tops[i]->setVelocity(glm::vec3(0.0f));
            tops[i]->setAngularVelocity({0.0f, starts[i].spin, 0.0f});
        }
    }
    void Step() {
        for (Rigidbody* rb : tops) rb->AddForce(Pull(rb->position()), ForceMode::Acceleration);
        for (auto& fn : Engine::Hooks().physicsStep) fn(kStep);
        for (auto& fn : Engine::Hooks().afterPhysics) fn();
    }
};

// Bare Bullet with the game's rules and nothing of the engine: the spin and axis limits applied where the
// engine applies them (before each substep's integration), pairs filtered by the same layer rules.
struct LimitedWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    std::vector<std::pair<btRigidBody*, float>> limits;  // body, spin limit
    void integrateTransforms(btScalar timeStep) override {
        for (auto& [b, limit] : limits) {
            b->setLinearVelocity(b->getLinearVelocity() * b->getLinearFactor());
            btVector3 w = b->getAngularVelocity() * b->getAngularFactor();
            const float len = w.length();
            if (len > limit && len > 0.0f) w *= limit / len;
            b->setAngularVelocity(w);
        }
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    }
};

// Which objects may meet is the game's layer table: the copies carry their originals' user pointers, so the
// same question is asked of the same colliders.
struct SameRulesFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PhysicsImpl::ObjectsMayMeet(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                           static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// The same bodies: shapes shared with the engine's world (so per-collider materials and the child-pair
// filter, which read the shapes, apply alike), masses, inertias, collision flags and damping copied; static
// solids copied; trigger volumes left out (bare Bullet has none to test).
struct RawBodies {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LimitedWorld world{&dispatcher, &broadphase, &solver, &config};
    SameRulesFilter filter;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> tops;
    std::vector<btTransform> starts;
    std::vector<float> spins;
    std::vector<glm::vec2> drags;  // linear, angular: applied per step as the engine does
    int substeps = 5;

    explicit RawBodies(const BattleBodies&) {
        PhysicsState* s = PhysicsImpl::S();
        world.setGravity(s->world->getGravity());
        world.getSolverInfo() = s->world->getSolverInfo();
        world.getPairCache()->setOverlapFilterCallback(&filter);
        substeps = std::max(1, static_cast<int>(std::ceil(kStep / Physics::kMaxSubstep - 1e-3f)));
        const btCollisionObjectArray& all = s->world->getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            btCollisionObject* o = all[i];
            if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;
            btRigidBody* rb = btRigidBody::upcast(o);
            std::unique_ptr<btCollisionObject> copy;
            if (rb && rb->getInvMass() > 0.0f) {
                auto body = std::make_unique<btRigidBody>(1.0f / rb->getInvMass(), nullptr, rb->getCollisionShape(),
                                                          rb->getLocalInertia());
                body->setWorldTransform(rb->getWorldTransform());
                body->setDamping(rb->getLinearDamping(), rb->getAngularDamping());
                body->setAngularFactor(rb->getAngularFactor());
                body->setLinearFactor(rb->getLinearFactor());
                body->setFlags(rb->getFlags());
                body->setActivationState(DISABLE_DEACTIVATION);
                auto* owner = static_cast<Rigidbody*>(rb->getUserPointer());
                tops.push_back(body.get());
                starts.push_back(rb->getWorldTransform());
                spins.push_back(owner->maxAngularVelocity());
                drags.emplace_back(owner->drag(), owner->angularDrag());
                world.limits.emplace_back(body.get(), owner->maxAngularVelocity());
                copy = std::move(body);
            } else {
                copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(o->getCollisionShape());
                copy->setWorldTransform(o->getWorldTransform());
            }
            copy->setCollisionFlags(o->getCollisionFlags());
            copy->setFriction(o->getFriction());
            copy->setRestitution(o->getRestitution());
            copy->setUserPointer(o->getUserPointer());
            copy->setUserIndex(o->getUserIndex());
            if (btRigidBody* body = btRigidBody::upcast(copy.get())) world.addRigidBody(body);
            else world.addCollisionObject(copy.get());
            objects.push_back(std::move(copy));
        }
        Restart();
    }
    ~RawBodies() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void Restart() {
        for (size_t i = 0; i < tops.size(); ++i) {
            tops[i]->setWorldTransform(starts[i]);
            tops[i]->setInterpolationWorldTransform(starts[i]);
            tops[i]->setLinearVelocity(btVector3(0, 0, 0));
            tops[i]->setAngularVelocity(btVector3(0, spins[i], 0));
            tops[i]->clearForces();
        }
    }
    void Step() {
        for (size_t i = 0; i < tops.size(); ++i) {
            btRigidBody* b = tops[i];
            b->setLinearVelocity(b->getLinearVelocity() * std::max(0.0f, 1.0f - drags[i].x * kStep));
            b->setAngularVelocity(b->getAngularVelocity() * std::max(0.0f, 1.0f - drags[i].y * kStep));
            const btVector3& p = b->getCenterOfMassPosition();
            glm::vec3 a = Pull({p.x(), p.y(), p.z()});
            b->applyCentralForce(btVector3(a.x, a.y, a.z) / b->getInvMass());
        }
        const float h = kStep / static_cast<float>(substeps);
        world.stepSimulation(kStep + 0.5f * h, substeps, h);
    }
};

int Manifolds(btDispatcher* d) {
    int n = 0;
    for (int i = 0; i < d->getNumManifolds(); ++i) n += d->getManifoldByIndexInternal(i)->getNumContacts() > 0;
    return n;
}

template <class Scene>
double MicrosPerStep(Scene& scene, int steps, btDispatcher* dispatcher, double& manifolds) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) {
        if (i % kRound == 0) scene.Restart();
        scene.Step();
        manifolds += Manifolds(dispatcher);
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / steps;
}

// Both worlds in one run, interleaved, so the ratio does not depend on which ran while the machine was busy.
void Compare(benchmark::State& state) {
    const int bots = static_cast<int>(state.range(0));
    BattleBodies battle(bots);
    RawBodies raw(battle);
    double engineUs = 0.0, rawUs = 0.0, engineManifolds = 0.0, rawManifolds = 0.0;
    int rounds = 0;
    for (auto _ : state) {
        engineUs += MicrosPerStep(battle, kRound, PhysicsImpl::S()->world->getDispatcher(), engineManifolds);
        rawUs += MicrosPerStep(raw, kRound, raw.world.getDispatcher(), rawManifolds);
        ++rounds;
    }
    // Touching shape pairs per step: both worlds should be living the same battle.
    state.counters["engine_touching"] = engineManifolds / (rounds * kRound);
    state.counters["raw_touching"] = rawManifolds / (rounds * kRound);
    state.counters["tops"] = static_cast<double>(battle.tops.size());
    state.counters["colliders"] = battle.children;
    state.counters["engine_us"] = engineUs / rounds;
    state.counters["raw_us"] = rawUs / rounds;
    state.counters["ratio"] = rawUs > 0.0 ? engineUs / rawUs : 0.0;
}
BENCHMARK(Compare)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
