// Shared fixture for the physics tests: a fresh engine and world per test, body builders and a contact recorder.
#pragma once
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qvtest {

using namespace engine;

// Gives the physics tests a new world each time, ready-made bodies, and a component that writes
// down the callbacks it receives. A test builds its scene, attaches a Recorder where it wants to
// listen, advances time with Step and then reads the log, which keeps entries in order of arrival.
// Each Step runs whole fixed steps, so step counts translate directly into time.
struct Recorder : Component {
    struct Entry {
        std::string kind;
        Collider* other;
        // Left empty for trigger entries, which carry only the other collider.
        Collision collision;
    };
    std::vector<Entry> log;
    void OnCollisionEnter(const Collision& c) override { log.push_back({"enter", c.collider, c}); }
    void OnCollisionStay(const Collision& c) override { log.push_back({"stay", c.collider, c}); }
    void OnCollisionExit(const Collision& c) override { log.push_back({"exit", c.collider, c}); }
    void OnTriggerEnter(Collider& o) override { log.push_back({"trigger_enter", &o, {}}); }
    void OnTriggerStay(Collider& o) override { log.push_back({"trigger_stay", &o, {}}); }
    void OnTriggerExit(Collider& o) override { log.push_back({"trigger_exit", &o, {}}); }
    int Count(const std::string& kind) const {
        int n = 0;
        for (auto& e : log) n += e.kind == kind;
        return n;
    }
    // Null if nothing of that kind was logged. The pointer leads into the log, so it holds only
    // until the log grows or is cleared.
    const Entry* First(const std::string& kind) const {
        for (auto& e : log)
            if (e.kind == kind) return &e;
        return nullptr;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Physics::Install();
    }
    void TearDown() override {
        // The scene is cleared while physics is still installed, the reverse of the order in
        // SetUp.
        Engine::Reset();
        Physics::Shutdown();
    }
    // One frame of exactly one fixed step.
    static void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) Engine::RunFrame(Time::fixedDeltaTime);
    }

    // The top face lies at y = 0, so a resting ball's centre height equals its radius. Having no
    // Rigidbody, the floor is static.
    static GameObject* Floor() {
        GameObject* g = GameObject::Create("Floor");
        g->transform().setPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(20, 1, 20));
        return g;
    }
    static Rigidbody* Ball(const glm::vec3& pos, float radius = 0.5f, float mass = 1.0f) {
        GameObject* g = GameObject::Create("Ball");
        g->transform().setPosition(pos);
        g->AddComponent<SphereCollider>(glm::vec3(0.0f), radius);
        Rigidbody* rb = g->AddComponent<Rigidbody>();
        rb->setMass(mass);
        return rb;
    }
    // Without angular drag and with the spin limit at 1000, measured spin comes only from what the
    // test applies.
    static Rigidbody* FloatingBox(const glm::vec3& pos, const glm::vec3& size = glm::vec3(1.0f), float mass = 1.0f) {
        GameObject* g = GameObject::Create("Box");
        g->transform().setPosition(pos);
        g->AddComponent<BoxCollider>(glm::vec3(0.0f), size);
        Rigidbody* rb = g->AddComponent<Rigidbody>();
        rb->setMass(mass);
        rb->setUseGravity(false);
        rb->setAngularDrag(0.0f);
        rb->setMaxAngularVelocity(1000.0f);
        return rb;
    }
};

}  // namespace qvtest
