// Drawn frames show bodies between their last two steps: 50 steps under 60 frames move evenly, the logic
// always sees the stepped pose, and a move by code is drawn where it was put.
#include "PhysicsTestKit.h"
#include <cmath>

using namespace qvtest;

namespace {

struct Drawn {
    std::vector<float> x;  // the body's x as each frame's render phase saw it
};

class Interpolation : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics::InterpolateDrawnPoses();
        // After the interpolation's own hook, like the renderer.
        Engine::Hooks().render.push_back([this] {
            if (body) seen.x.push_back(body->transform().position().x);
        });
    }
    void TearDown() override {
        Engine::Hooks().render.pop_back();
        body = nullptr;
        PhysicsTest::TearDown();
    }
    Rigidbody* body = nullptr;
    Drawn seen;
};

TEST_F(Interpolation, FiftyStepsUnderSixtyFramesMoveEvenlyAndLogicSeesTheSteps) {
    GameObject* g = GameObject::Create("Mover");
    body = g->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setDrag(0.0f);
    g->AddComponent<SphereCollider>(glm::vec3(0.0f), 0.5f);
    Engine::RunFrame(1.0f / 60.0f);
    body->setVelocity({6.0f, 0.0f, 0.0f});  // 0.1 a frame at 60 frames a second
    std::vector<float> logic;
    for (int i = 0; i < 60; ++i) {
        Engine::RunFrame(1.0f / 60.0f);
        logic.push_back(g->transform().position().x);
    }
    ASSERT_EQ(seen.x.size(), 61u);
    int repeatsDrawn = 0, repeatsLogic = 0;
    for (size_t i = 21; i < 60; ++i) {
        const float step = seen.x[i + 1] - seen.x[i];
        EXPECT_NEAR(step, 0.1f, 0.012f) << "frame " << i;
        repeatsDrawn += std::fabs(step) < 1e-4f;
        repeatsLogic += std::fabs(logic[i] - logic[i - 1]) < 1e-4f;
    }
    EXPECT_EQ(repeatsDrawn, 0);
    EXPECT_GT(repeatsLogic, 0) << "the stepped pose stands still one frame in six";
    // Between frames the transform is the stepped pose again, a whole number of 0.02 s steps of 0.12.
    const float steps = logic.back() / 0.12f;
    EXPECT_NEAR(steps, std::round(steps), 1e-3f);
}

TEST_F(Interpolation, AMoveByCodeIsDrawnWhereItWasPut) {
    GameObject* g = GameObject::Create("Mover");
    body = g->AddComponent<Rigidbody>();
    body->setUseGravity(false);
    g->AddComponent<SphereCollider>(glm::vec3(0.0f), 0.5f);
    for (int i = 0; i < 5; ++i) Engine::RunFrame(1.0f / 60.0f);
    g->transform().setPosition({10.0f, 0.0f, 0.0f});
    seen.x.clear();
    Engine::RunFrame(1.0f / 60.0f);
    Engine::RunFrame(1.0f / 60.0f);
    for (float x : seen.x) EXPECT_NEAR(x, 10.0f, 1e-4f) << "no slide from the old place";
}

}  // namespace
