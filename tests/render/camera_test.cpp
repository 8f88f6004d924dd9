// Camera conversions: round trips between world, viewport and screen, and the projection conventions.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include <gtest/gtest.h>
#include <glm/gtx/string_cast.hpp>

using namespace engine;

namespace {

// Checks the camera's conversions between world, viewport and screen space, first against each
// other and then against fixed figures. Round trips only prove that a conversion and its inverse
// agree, so later tests pin exact pixels, axis directions and the matrices as well. The camera
// tests share a headless virtual screen of 1080 x 1920 and build their cameras with MakeCamera().
// Vectors are compared one component at a time within a tolerance, since the conversions round.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what << ": " << glm::to_string(a) << " vs " << glm::to_string(b);
    EXPECT_NEAR(a.y, b.y, tol) << what << ": " << glm::to_string(a) << " vs " << glm::to_string(b);
    EXPECT_NEAR(a.z, b.z, tol) << what << ": " << glm::to_string(a) << " vs " << glm::to_string(b);
}

// Resets the engine before and after each test. MainAndAllCameras depends on this, as it expects
// to start with no camera at all.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // The pixel figures in the tests follow from this size, such as the centre at (540, 960).
        Screen::width = 1080;
        Screen::height = 1920;
        Screen::headless = true;
    }
    void TearDown() override { Engine::Reset(); }

    Camera* MakeCamera(bool ortho, glm::vec3 pos, glm::vec3 euler) {
        GameObject* go = GameObject::Create("Main Camera");
        // Camera::main() goes by this tag; a camera without it is listed but is not returned as
        // the main one.
        go->tag = "MainCamera";
        go->transform().setPosition(pos);
        go->transform().setEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = ortho;
        cam->orthographicSize = 5.0f;
        cam->fieldOfView = 60.0f;
        return cam;
    }
};

// One camera set-up for the round trips. The name goes into SCOPED_TRACE, so a failure tells which
// pose it came from.
struct Pose {
    const char* name;
    bool ortho;
    glm::vec3 pos;
    glm::vec3 euler;
    Rect rect;
};

// Mixes both projections with tilt, roll and sub-rects, because a wrong axis or offset can go
// unnoticed with an unturned camera that fills the screen.
const Pose kPoses[] = {
    {"perspective at origin", false, {0, 0, 0}, {0, 0, 0}, {}},
    {"battle view, tilted down", false, {0, 8, -9}, {40, 15, 0}, {}},
    {"rolled camera", false, {3, 2, 1}, {10, -70, 25}, {}},
    {"orthographic panel camera", true, {0, 0, -10}, {0, 0, 0}, {}},
    {"orthographic, turned, in a sub-rect", true, {1, 2, 3}, {30, 45, 0}, {0.25f, 0.1f, 0.5f, 0.6f}},
    {"perspective in a sub-rect", false, {0, 1, -5}, {5, 0, 0}, {0.0f, 0.5f, 1.0f, 0.5f}},
};

}  // namespace

// Takes four points through each pose and back. Screen and viewport points carry the depth in z;
// without it the way back could not tell which point along the ray was meant.
TEST_F(CameraTest, WorldScreenViewportRoundTrips) {
    const glm::vec3 points[] = {{0, 0, 5}, {1.5f, -2, 12}, {-3, 4, 30}, {0.2f, 0.1f, 0.5f}};
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Camera* cam = MakeCamera(pose.ortho, pose.pos, pose.euler);
        cam->rect = pose.rect;
        for (glm::vec3 local : points) {
            // Points given in front of the camera, so every one of them is visible.
            glm::vec3 world = cam->transform().TransformPoint(local);
            glm::vec3 s = cam->WorldToScreenPoint(world);
            // The points are given in the camera's own space, so depth is simply local z: (1.5,
            // -2, 12) gives 12, not its distance of about 12.26.
            EXPECT_NEAR(s.z, local.z, 1e-3f) << "screen z is the distance along the view axis";
            ExpectNear(cam->ScreenToWorldPoint(s), world, 2e-3f, "screen round trip");
            glm::vec3 v = cam->WorldToViewportPoint(world);
            ExpectNear(cam->ViewportToWorldPoint(v), world, 2e-3f, "viewport round trip");
            ExpectNear(cam->ScreenToViewportPoint(s), v, 1e-4f, "screen to viewport");
            // Looser than the check above because this one is in pixels, not in fractions of the
            // screen.
            ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f, "viewport to screen");
            // The ray through the screen point passes through the world point.
            Ray r = cam->ScreenPointToRay(s);
            EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
            glm::vec3 toPoint = world - r.origin;
            // The direction has unit length, so the dot product is the distance along the ray to
            // the spot nearest the world point. GetPoint() at that distance matches the point only
            // if the ray really passes through it.
            float along = glm::dot(toPoint, r.direction);
            // Rules out a ray that runs through the point backwards.
            EXPECT_GT(along, 0.0f);
            ExpectNear(r.GetPoint(along), world, 2e-3f, "ray through the point");
        }
        // Each pose removes its camera, so only one exists at a time.
        GameObject::DestroyImmediate(&cam->gameObject());
    }
}

TEST_F(CameraTest, ScreenConventions) {
    // Virtual portrait screen when headless; origin bottom-left; +x right, +y up; looking along +z.
    Camera* cam = MakeCamera(false, {0, 0, 0}, {0, 0, 0});
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {540, 960, 10}, 1e-2f, "centre");
    glm::vec3 right = cam->WorldToScreenPoint({1, 0, 10});
    glm::vec3 up = cam->WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 540.0f);
    EXPECT_GT(up.y, 960.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1080.0f / 1920.0f);
    // The vertical field of view spans the screen height exactly.
    float halfH = 10.0f * std::tan(glm::radians(30.0f));
    // A field of view of 60 degrees gives a half angle of 30, so at depth 10 the visible half
    // height is 10 * tan 30, about 5.77, and has to land on the screen edge.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, halfH, 10}).y, 1920.0f, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, -halfH, 10}).y, 0.0f, 0.05f);
    ExpectNear(cam->ViewportToScreenPoint({1, 1, 0}), {1080, 1920, 0}, 1e-3f, "viewport corner");

    // Orthographic: orthographicSize is half the visible height, width follows the aspect.
    cam->orthographic = true;
    ExpectNear(cam->WorldToViewportPoint({0, 5, 3}), {0.5f, 1.0f, 3.0f}, 1e-5f, "ortho top");
    // Half the visible width is 5 * 1080 / 1920 = 2.8125, which is viewport x = 1.
    ExpectNear(cam->WorldToViewportPoint({5.0f * 1080 / 1920, 0, 3}), {1.0f, 0.5f, 3.0f}, 1e-5f, "ortho right");
    Ray r = cam->ViewportPointToRay({0.5f, 0.5f, 0});
    ExpectNear(r.direction, {0, 0, 1}, 1e-6f, "ortho rays run along the view axis");
    ExpectNear(r.origin, {0, 0, cam->nearClipPlane}, 1e-5f, "rays start on the near plane");
}

TEST_F(CameraTest, MatricesMatchTheConversions) {
    Camera* cam = MakeCamera(false, {2, 5, -7}, {35, -20, 0});
    glm::vec3 world(1, 0.5f, 2);
    glm::vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(world, 1);
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    glm::vec3 v = cam->WorldToViewportPoint(world);
    // After the division by w, clip coordinates run from -1 to 1 and viewport ones from 0 to 1,
    // hence the halving and the shift.
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
    // Camera space is left-handed with +z forward; the object's scale never distorts it.
    cam->transform().setLocalScale({3, 0.5f, 2});
    glm::vec3 ahead = cam->transform().position() + cam->transform().forward() * 4.0f;
    // If the object's z scale of 2 got into the view matrix, the point 4 units ahead would come
    // out at 2.
    ExpectNear(glm::vec3(cam->worldToCameraMatrix() * glm::vec4(ahead, 1)), {0, 0, 4}, 1e-4f, "forward is +z");
}

// Takes one tagged and one untagged camera through disabling, deactivating and destroying. Each of
// these has to remove the tagged one from main(), and the untagged one must not take its place.
TEST_F(CameraTest, MainAndAllCameras) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* a = GameObject::Create("ui cam");
    auto* uiCam = a->AddComponent<Camera>();
    Camera* mainCam = MakeCamera(false, {}, {});
    EXPECT_EQ(Camera::main(), mainCam);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    mainCam->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "a disabled camera is not the main camera";
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{uiCam});
    mainCam->setEnabled(true);
    mainCam->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    mainCam->gameObject().SetActive(true);
    GameObject::DestroyImmediate(&mainCam->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(CameraTest, FollowsTheScreenSize) {
    // The same viewport point lands on the matching pixel whatever the window made the screen.
    Camera* cam = MakeCamera(true, {0, 0, -10}, {0, 0, 0});
    // Changed after the camera was made, so a size remembered from its creation would give wrong
    // pixels.
    Screen::width = 540;
    Screen::height = 960;
    // 0.5 * 540 = 270 and 0.25 * 960 = 240.
    ExpectNear(cam->ViewportToScreenPoint({0.5f, 0.25f, 1}), {270, 240, 1}, 1e-4f, "half-size screen");
    // The camera sits at z = -10, so a depth of 10 lands on the plane z = 0.
    glm::vec3 w = cam->ScreenToWorldPoint({270, 480, 10});
    ExpectNear(w, {0, 0, 0}, 1e-4f, "centre of the half-size screen");
}

// The software names have to be recognised inside longer strings too. An empty renderer name
// counts as not software.
TEST(RendererChoice, SoftwareRasterisersGoWithoutMultisamplingByDefault) {
    struct Case { const char* glRenderer; bool software; };
    const Case cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, {"softpipe", true}, {"Software Rasterizer (swrast)", true},
                          {"swrast", true}, {"SwiftShader Device (Subzero)", true}, {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(engine::Renderer::SoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}
