// Physics overhead: five spinning compound tops on a table, stepped through the engine versus bare Bullet.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace engine;

constexpr int kTops = 5;
constexpr float kStep = 0.02f;
// As many substeps as the engine takes to a step.
const int kSubsteps = std::max(1, static_cast<int>(std::ceil(kStep / Physics::kMaxSubstep - 1e-3f)));
// Both scenes start the tops at this yaw rate. It stays below the limit of 60 set on the engine's
// bodies, because the raw bodies have no such limit.
constexpr float kSpin = 40.0f;
constexpr int kRound = 100;  // steps between restarts

// The shared layout: table, and each top's body, tip and four wing pieces relative to the top.
constexpr float kTableRadius = 5.0f, kTableHeight = 1.0f;
// The body's height is centred on kBodyY, so it spans 0.2 to 0.5. The tip sphere, centred one
// radius up, spans 0 to 0.2 and meets the body's underside.
constexpr float kBodyRadius = 0.5f, kBodyHeight = 0.3f, kBodyY = 0.35f;
constexpr float kTipRadius = 0.1f;
// Full edge lengths; RawScene halves them for Bullet. With the long side along the radius, a piece
// reaches from 0.8 - 0.3 = 0.5, the body's rim, out to 1.1.
const glm::vec3 kWingSize(0.6f, 0.1f, 0.2f);
constexpr float kWingReach = 0.8f, kWingY = 0.35f;

glm::vec3 StartPos(int i) {
    float a = 6.2831853f * static_cast<float>(i) / kTops;
    return {2.5f * std::cos(a), 0.1f, 2.5f * std::sin(a)};
}
glm::vec3 WingPos(int k) {
    float a = 1.5707963f * static_cast<float>(k);
    return {kWingReach * std::cos(a), kWingY, kWingReach * std::sin(a)};
}
// Degrees, and negative because WingPos walks from +x towards +z while a positive turn about y
// takes +x towards -z. For k = 1 the piece sits at +z and -90 points its long side there.
float WingYaw(int k) { return -90.0f * static_cast<float>(k); }
// Steering: a pull towards the table centre keeps the tops meeting each other.
glm::vec3 Pull(const glm::vec3& p) { return glm::vec3(-p.x, 0.0f, -p.z) * 4.0f; }

// The engine's side of the comparison. It works on engine-wide state that both the constructor and
// the destructor reset, so two of these must not be alive together. Step drives it by one frame of
// kStep, the same length as the fixed step set here.
struct EngineScene {
    std::vector<Rigidbody*> tops;
    EngineScene() {
        // The library may call a benchmark function several times while it settles on an iteration
        // count, so the scene clears what an earlier one left before it builds.
        Engine::Reset();
        Physics::Shutdown();
        Physics::Install();
        Time::fixedDeltaTime = kStep;
        GameObject* table = GameObject::Create("Table");
        table->transform().setPosition({0, -kTableHeight * 0.5f, 0});
        table->AddComponent<CylinderCollider>(glm::vec3(0.0f), kTableRadius, kTableHeight);
        for (int i = 0; i < kTops; ++i) {
            GameObject* top = GameObject::Create("Top");
            top->transform().setPosition(StartPos(i));
            top->AddComponent<CylinderCollider>(glm::vec3(0, kBodyY, 0), kBodyRadius, kBodyHeight);
            top->AddComponent<SphereCollider>(glm::vec3(0, kTipRadius, 0), kTipRadius);
            // The wing object carries no collider itself; its four pieces do, two levels below the
            // rigidbody. RawScene puts the same boxes straight into one compound shape.
            GameObject* wing = GameObject::Create("Wing", &top->transform());
            for (int k = 0; k < 4; ++k) {
                GameObject* piece = GameObject::Create("Piece", &wing->transform());
                piece->transform().setLocalPosition(WingPos(k));
                piece->transform().setLocalEulerAngles({0, WingYaw(k), 0});
                piece->AddComponent<BoxCollider>(glm::vec3(0.0f), kWingSize);
            }
            Rigidbody* rb = top->AddComponent<Rigidbody>();
            rb->setMaxAngularVelocity(60.0f);
            // Leaves yaw as the one free rotation, so the tops stay upright. The raw bodies get
            // the same rule through their angular factor.
            rb->setConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
            rb->setAngularDrag(0.0f);  // bare Bullet has no matching drag
            tops.push_back(rb);
        }
        Restart();
    }
    // Every few seconds the fight starts over, so both worlds keep living through the same kind of moments.
    void Restart() {
        for (int i = 0; i < kTops; ++i) {
            Rigidbody* rb = tops[static_cast<size_t>(i)];
            // The quaternion takes w first, so this is no rotation. Pose and both velocities are
            // reset together, or a top would carry its old motion into the new round.
            rb->transform().SetPositionAndRotation(StartPos(i), glm::quat(1, 0, 0, 0));
            rb->setVelocity(glm::vec3(0.0f));
            rb->setAngularVelocity({0, kSpin, 0});
        }
    }
    ~EngineScene() {
        Engine::Reset();
        Physics::Shutdown();
    }
    // The counter goes up first, so the 100th and 200th calls restart and then still step from the
    // starting pose. The force is worked out afresh from the current position before the frame
    // runs.
    void Step() {
        if (++steps % kRound == 0) Restart();
        for (Rigidbody* rb : tops) rb->AddForce(Pull(rb->transform().position()));
        Engine::RunFrame(kStep);
    }
    int steps = 0;
};

// The same tops in bare Bullet. Member order matters: the world takes pointers to the members
// above it, and bodies are destroyed before the shapes they point to because objects is declared
// after shapes.
struct RawScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Borrowed pointers into objects. They stay valid when that vector grows, since the bodies
    // live on the heap and just their owners move.
    std::vector<btRigidBody*> tops;

    // Measured from the top's own origin. Bullet places a body by its centre of mass, so this is
    // subtracted from child shapes and added to starting poses.
    btVector3 com;
    int steps = 0;

    // Centre of mass and inertia are taken from the engine's bodies so both simulate the same tops.
    RawScene(const glm::vec3& centerOfMass, const glm::vec3& inertiaTensor) : com(centerOfMass.x, centerOfMass.y, centerOfMass.z) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // With the threshold at zero, overlaps of whatever depth are corrected by split impulse,
        // which separates bodies without feeding the correction into their velocity.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        const float friction = std::sqrt(0.6f);  // Bullet multiplies; this gives the engine's 0.6
        // Bullet's cylinder takes half extents, hence the halved height next to an unhalved
        // radius.
        auto table = std::make_unique<btCylinderShape>(btVector3(kTableRadius, kTableHeight * 0.5f, kTableRadius));
        auto tableBody = std::make_unique<btRigidBody>(0.0f, nullptr, table.get());
        tableBody->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -kTableHeight * 0.5f, 0)));
        tableBody->setFriction(friction);
        world.addRigidBody(tableBody.get());
        shapes.push_back(std::move(table));
        objects.push_back(std::move(tableBody));
        for (int i = 0; i < kTops; ++i) {
            // Asks for a tree over the children and reserves room for six: body, tip and four wing
            // pieces.
            auto compound = std::make_unique<btCompoundShape>(true, 6);
            auto add = [&](std::unique_ptr<btCollisionShape> s, const btTransform& t) {
                // The compound keeps a bare pointer to its child, so the shape's owner is stored
                // in shapes right after.
                compound->addChildShape(btTransform(t.getRotation(), t.getOrigin() - com), s.get());
                shapes.push_back(std::move(s));
            };
            add(std::make_unique<btCylinderShape>(btVector3(kBodyRadius, kBodyHeight * 0.5f, kBodyRadius)),
                btTransform(btQuaternion::getIdentity(), btVector3(0, kBodyY, 0)));
            add(std::make_unique<btSphereShape>(kTipRadius),
                btTransform(btQuaternion::getIdentity(), btVector3(0, kTipRadius, 0)));
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p = WingPos(k);
                btQuaternion q(btVector3(0, 1, 0), WingYaw(k) * 3.14159265f / 180.0f);
                add(std::make_unique<btBoxShape>(btVector3(kWingSize.x, kWingSize.y, kWingSize.z) * 0.5f),
                    btTransform(q, btVector3(p.x, p.y, p.z)));
            }
            // Passed in rather than computed from the compound, for which Bullet would use the
            // inertia of its bounding box.
            btVector3 inertia(inertiaTensor.x, inertiaTensor.y, inertiaTensor.z);
            // With a mass of 1, the force from Pull is also the acceleration.
            auto body = std::make_unique<btRigidBody>(1.0f, nullptr, compound.get(), inertia);
            body->setFriction(friction);
            body->setFlags(BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            // A body that fell asleep would drop out of the simulation and make the raw side look
            // cheaper.
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setAngularFactor(btVector3(0, 1, 0));
            world.addRigidBody(body.get());
            tops.push_back(body.get());
            shapes.push_back(std::move(compound));
            objects.push_back(std::move(body));
        }
        Restart();
    }
    void Restart() {
        for (int i = 0; i < kTops; ++i) {
            btRigidBody* b = tops[static_cast<size_t>(i)];
            glm::vec3 s = StartPos(i);
            btTransform t(btQuaternion::getIdentity(), btVector3(s.x, s.y, s.z) + com);
            b->setWorldTransform(t);
            // Setting the world transform leaves the interpolated one alone, so without this line
            // it would still hold the pose from before the restart.
            b->setInterpolationWorldTransform(t);
            b->setLinearVelocity(btVector3(0, 0, 0));
            b->setAngularVelocity(btVector3(0, kSpin, 0));
        }
    }
    ~RawScene() {
        // The world holds bare pointers and outlives objects during destruction, so the bodies are
        // taken out first.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    void Step() {
        if (++steps % kRound == 0) Restart();
        for (btRigidBody* b : tops) {
            // This is the centre of mass, while EngineScene uses the transform's origin. The two
            // differ in height alone, which Pull ignores.
            const btVector3& p = b->getCenterOfMassPosition();
            glm::vec3 f = Pull({p.x(), p.y(), p.z()});
            b->applyCentralForce(btVector3(f.x, f.y, f.z));
        }
        // The extra half substep keeps rounding from losing one. If kSubsteps is 5, the first call
        // has 5.5 substeps of time, runs 5 and keeps half; the next has 6 and the limit holds it
        // to 5.
        world.stepSimulation(kStep + 0.5f * kStep / kSubsteps, kSubsteps, kStep / kSubsteps);
    }
    // Sums contact points, not touching pairs; a manifold whose boxes merely overlap adds zero.
    // EngineContacts counts the same way, so the two counters can be compared.
    int Contacts() {
        int n = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) n += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
        return n;
    }
};

int EngineContacts() {
    btDispatcher* d = Physics::World()->getDispatcher();
    int n = 0;
    for (int i = 0; i < d->getNumManifolds(); ++i) n += d->getManifoldByIndexInternal(i)->getNumContacts();
    return n;
}

// One simulated second, enough to fall the 0.1 onto the table, and short of kRound so that no
// restart happens during it.
constexpr int kWarmup = 50;

void BM_EngineStep(benchmark::State& state) {
    EngineScene scene;
    for (int i = 0; i < kWarmup; ++i) scene.Step();
    double contacts = 0;
    for (auto _ : state) {
        scene.Step();
        // Counting happens inside the timed loop, and the raw benchmark does likewise, so both
        // timings carry this cost.
        contacts += EngineContacts();
    }
    state.counters["contacts"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep(benchmark::State& state) {
    glm::vec3 com, inertia;
    {
        // Built just to read the mass properties. The block destroys it before the raw scene is
        // timed.
        EngineScene probe;
        com = probe.tops[0]->centerOfMass();
        inertia = probe.tops[0]->inertiaTensor();
    }
    RawScene scene(com, inertia);
    for (int i = 0; i < kWarmup; ++i) scene.Step();
    double contacts = 0;
    for (auto _ : state) {
        scene.Step();
        contacts += scene.Contacts();
    }
    state.counters["contacts"] = benchmark::Counter(contacts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

// Both worlds side by side, interleaved so machine load hits them alike; the ratio is the engine's cost.
void BM_EngineOverRaw(benchmark::State& state) {
    EngineScene engineScene;
    RawScene rawScene(engineScene.tops[0]->centerOfMass(), engineScene.tops[0]->inertiaTensor());
    for (int i = 0; i < kWarmup; ++i) {
        engineScene.Step();
        rawScene.Step();
    }
    using Clock = std::chrono::steady_clock;
    double engineNs = 0, rawNs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        engineScene.Step();
        // One reading ends the engine's share and starts the raw one. The library's own time
        // covers both steps together, so the split comes from these sums.
        auto t1 = Clock::now();
        rawScene.Step();
        auto t2 = Clock::now();
        engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        rawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineNs / n / 1000.0;
    state.counters["raw_us"] = rawNs / n / 1000.0;
    state.counters["ratio"] = rawNs > 0 ? engineNs / rawNs : 0.0;
}
BENCHMARK(BM_EngineOverRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
