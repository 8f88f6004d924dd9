// Render components without a window: materials, line ribbons, particles and the headless renderer.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Checks materials, line ribbons, particles and the renderer by the state and geometry they
// produce, without a window. Ribbons are baked into a mesh and read back; particles are advanced
// by Simulate() or by whole engine frames of a fixed length. Logged event names collect in
// g_events, which lets a test see that an error was reported, or that none was. The list is
// global, so SetUp empties it before it installs the listener, and TearDown takes the listener off
// again before the engine is reset.
std::vector<std::string> g_events;
// Keeps only the name. The context pointer is unused, which is why SetListener is given nullptr.
void Record(std::string_view name, const nlohmann::json&, void*) { g_events.emplace_back(name); }

class RenderComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Screen::width = 1080;
        Screen::height = 1920;
        g_events.clear();
        EventLog::SetListener(&Record, nullptr);
        SetLogQuiet(true);
    }
    void TearDown() override {
        EventLog::SetListener(nullptr, nullptr);
        SetLogQuiet(false);
        Engine::Reset();
    }
    // Stands 10 units back and looks along +z, so a line in the plane z = 0 is seen face on.
    Camera* OrthoCamera() {
        GameObject* go = GameObject::Create("cam2D");
        go->transform().setPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        return cam;
    }
};

}  // namespace

TEST_F(RenderComponentsTest, MaterialProperties) {
    auto sky = Material::Create("Sky");
    EXPECT_TRUE(sky->HasProperty("_TopColor"));
    EXPECT_TRUE(sky->HasProperty("_BottomColor"));
    EXPECT_FALSE(sky->HasProperty("_Glossiness"));
    sky->SetColor("_TopColor", ColorFromHex(0x1E2A5A));
    // 0x5A is the lowest byte of the colour, so blue is 90 / 255, about 0.353.
    EXPECT_NEAR(sky->GetColor("_TopColor").b, float(0x5A) / 255.0f, 1e-6f);

    auto lit = Material::Create("Lit", ColorFromHex(0xFF0000));
    lit->SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(lit->color, glm::vec4(0, 1, 0, 1)) << "_Color is the main colour field";
    EXPECT_EQ(lit->GetColor("_Color"), lit->color);
    // The name is not known beforehand: setting it adds the property, while reading one that was
    // never set gives 0.
    lit->SetFloat("_Wobble", 2.5f);
    EXPECT_TRUE(lit->HasProperty("_Wobble"));
    EXPECT_FLOAT_EQ(lit->GetFloat("_Wobble"), 2.5f);
    EXPECT_FLOAT_EQ(lit->GetFloat("_Missing"), 0.0f);
    EXPECT_FALSE(lit->isTransparent());
    EXPECT_TRUE(Material::Create("Line")->isTransparent());

    // A clone is a separate instance: tinting it leaves the shared one alone.
    auto tinted = lit->Clone();
    tinted->color = {0, 0, 1, 1};
    EXPECT_EQ(lit->color, glm::vec4(0, 1, 0, 1));

    // Nothing may have been logged so far, so the single error below can only come from the
    // unknown shader.
    EXPECT_TRUE(g_events.empty());
    Material::Create("NoSuchShader");
    EXPECT_EQ(g_events, std::vector<std::string>{"error"}) << "an unknown shader is reported";
}

// Growing the count repeats the last point, and shrinking cuts from the end. An index out of range
// is ignored on writing and gives the zero vector on reading.
TEST_F(RenderComponentsTest, LinePositions) {
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}});
    line->setPositionCount(4);
    EXPECT_EQ(line->positionCount(), 4);
    EXPECT_EQ(line->GetPosition(3), glm::vec3(1, 0, 0)) << "new points repeat the last one";
    line->SetPosition(3, {2, 1, 0});
    line->SetPosition(7, {9, 9, 9});  // out of range: nothing happens
    EXPECT_EQ(line->GetPosition(3), glm::vec3(2, 1, 0));
    EXPECT_EQ(line->GetPosition(-1), glm::vec3(0.0f));
    line->setPositionCount(1);
    EXPECT_EQ(line->GetPositions(), (std::vector<glm::vec3>{{0, 0, 0}}));
}

TEST_F(RenderComponentsTest, LineRibbonFacesTheCameraWithItsWidths) {
    Camera* cam = OrthoCamera();
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 0}});  // a repeated point on purpose
    line->startWidth = 0.2f;
    line->endWidth = 0.1f;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 1};
    Mesh m;
    line->BakeMesh(m, *cam);
    // Four positions with one repeated leave three distinct points, so 6 vertices; two segments of
    // two triangles each make 12 indices.
    ASSERT_EQ(m.vertexCount(), 6) << "two vertices per distinct point";
    EXPECT_EQ(m.triangles.size(), 12u);
    for (const auto& v : m.vertices) EXPECT_NEAR(v.z, 0.0f, 1e-6f) << "flat, in the plane facing the camera";
    EXPECT_NEAR(glm::distance(m.vertices[0], m.vertices[1]), 0.2f, 1e-5f);
    EXPECT_NEAR(glm::distance(m.vertices[4], m.vertices[5]), 0.1f, 1e-5f);
    // The line turns by 45 degrees at this joint, so a mitred edge is longer than the strip is
    // wide there.
    EXPECT_GT(glm::distance(m.vertices[2], m.vertices[3]), 0.15f) << "the joint is mitred, not pinched";
    EXPECT_EQ(m.colors.front(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.colors.back(), glm::vec4(0, 0, 1, 1));

    // Local space follows the object; round caps add fans at both ends.
    line->useWorldSpace = false;
    line->gameObject().transform().setPosition({0, 0, 5});
    line->numCapVertices = 3;
    line->BakeMesh(m, *cam);
    // Each of the two caps adds 1 + 3 vertices to the 6 of the strip, 14 in all.
    EXPECT_EQ(m.vertexCount(), 6 + 2 * (1 + 3));
    for (const auto& v : m.vertices) EXPECT_NEAR(v.z, 5.0f, 1e-5f);
    // Half the start width is 0.1, so a round cap on the point at x = -1 reaches to about -1.1,
    // while a flat end would stop at -1.
    EXPECT_LT(m.bounds.min().x, -1.05f) << "the start cap reaches past the first point";

    line->SetPositions({{1, 1, 1}});
    // Bakes into the mesh that was filled before, so the old vertices have to be cleared even when
    // there is nothing to draw.
    line->BakeMesh(m, *cam);
    EXPECT_TRUE(m.vertices.empty()) << "one point draws nothing";
}

TEST_F(RenderComponentsTest, ParticlesLiveFadeAndStop) {
    Random::InitState(7);
    GameObject* go = GameObject::Create("sparks");
    go->transform().setPosition({0, 1, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->burstCount = 20;
    // Equal ends of the range leave no room for chance, so lifetime and speed are exact in the
    // sums below.
    ps->startLifetime = {0.5f, 0.5f};
    ps->startSpeed = {2, 2};
    ps->shapeAngle = 0.0f;  // straight up
    ps->gravityModifier = 1.0f;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    ASSERT_EQ(ps->particleCount(), 20);
    ps->Simulate(0.1f);
    const auto& p = ps->particles()[0];
    // Gravity acts before the move: the speed drops from 2 by 9.81 * 0.1 to 1.019, and 0.1 second
    // at that speed lifts the particle from 1 to 1.1019.
    EXPECT_NEAR(p.position.y, 1.0f + (2.0f - 0.981f) * 0.1f, 1e-4f) << "moves, and gravity pulls";
    // 0.1 of a 0.5 second life is one fifth, which leaves an alpha of 0.8.
    EXPECT_NEAR(ps->ColorOf(p).a, 0.8f, 1e-4f) << "fades over its life";
    ps->Simulate(0.95f);  // past the duration and every lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying()) << "a one-shot burst ends once its particles are gone";

    // Looping with a rate keeps emitting until stopped; a stop lets the living ones finish.
    ps->looping = true;
    ps->burstCount = 0;
    ps->rateOverTime = 100.0f;
    ps->maxParticles = 30;
    ps->Play();
    for (int i = 0; i < 10; ++i) ps->Simulate(0.02f);
    // Ten steps of 0.02 second at 100 per second make 20, and none has reached its lifetime of 0.5
    // yet. One either way is allowed for rounding.
    EXPECT_NEAR(ps->particleCount(), 20, 1);
    for (int i = 0; i < 20; ++i) ps->Simulate(0.02f);
    // Without the cap, the rate and the lifetime would keep about 50 alive.
    EXPECT_LE(ps->particleCount(), 30) << "capped by maxParticles";
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // Longer than any lifetime left, and nothing new is emitted after Stop(), so the system runs
    // dry.
    ps->Simulate(0.6f);
    EXPECT_FALSE(ps->isPlaying());
    ps->Emit(5);
    // Passing true removes the living particles at once, where a plain Stop() lets them finish.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

// The burst still comes out in the first frame with the time scale at 0, but the particles do not
// age until the scale is back at 1.
TEST_F(RenderComponentsTest, ParticlesRunOnGameTime) {
    auto* ps = GameObject::Create("dust")->AddComponent<ParticleSystem>();
    ps->playOnAwake = true;  // set after adding: it still applies, play waits for the first update
    ps->burstCount = 3;
    ps->startLifetime = {1, 1};
    Time::timeScale = 0.0f;
    Engine::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(ps->particleCount(), 3);
    for (int i = 0; i < 120; ++i) Engine::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(ps->particleCount(), 3) << "frozen while the game is paused";
    Time::timeScale = 1.0f;
    // 70 frames are about 1.17 seconds, enough to outlast the lifetime of 1.
    for (int i = 0; i < 70; ++i) Engine::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(RenderComponentsTest, HeadlessRendererKeepsStateAndDrawsNothing) {
    Renderer::Install(true);
    Renderer::Install(true);  // installing twice must not draw twice
    EXPECT_TRUE(Renderer::headless());
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject().tag = "MainCamera";
    GameObject* top = GameObject::Create("top");
    auto* mr = top->AddComponent<MeshRenderer>(Primitives::Cylinder(), Material::Create("Lit"));
    mr->castShadows = true;
    for (int i = 0; i < 3; ++i) Engine::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Renderer::lastFrame().drawCalls, 0);
    EXPECT_EQ(mr->mesh->gpu().vao, 0u) << "no GL object is made headless";
    EXPECT_EQ(Camera::main(), cam);
    top->transform().setPosition({0, 2, 0});
    top->transform().setLocalScale({2, 1, 2});
    AABB b = mr->bounds();
    EXPECT_NEAR(b.center.y, 2.0f, 1e-5f);
    // The bounds follow the transform: the x scale of 2 turns the cylinder's width of 1 into 2.
    EXPECT_NEAR(b.size().x, 2.0f, 1e-5f);
    EXPECT_TRUE(g_events.empty());
}
