// Windowed frame time of a battle-sized scene (table, five tops, sky) under SDL's offscreen driver.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// Adds a child with its own mesh and material, placed relative to the parent, with angles in
// degrees. The new object is returned so that a caller can adjust its renderer in the same
// statement.
GameObject* Part(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                 glm::vec3 pos, glm::vec3 scale, glm::vec3 euler = {0, 0, 0}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().setLocalPosition(pos);
    go->transform().setLocalScale(scale);
    go->transform().setLocalEulerAngles(euler);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return go;
}

// A top: a squat body cylinder, a cone tip below it and four boxes as blades; optionally two
// drawn wings of small spheres the way the wing builder lays them out.
GameObject* Top(glm::vec3 pos, glm::vec4 colour, float spin, int wingPieces) {
    GameObject* root = GameObject::Create("Top");
    root->transform().setPosition(pos);
    root->transform().setEulerAngles({0, spin, 0});
    auto body = Material::Create("Lit", colour);
    auto metal = Material::Create("Lit", ColorFromHex(0xE9EEF5));
    metal->SetFloat("_Glossiness", 0.6f);
    // Lightens the top's colour by 35 percent towards white: a channel of 0.2 becomes 0.2 * 0.65 +
    // 0.35 = 0.48.
    auto blade = Material::Create("Lit", glm::mix(colour, glm::vec4(1.0f), 0.35f));
    Part("Body", &root->transform(), Primitives::Cylinder(), body, {0, 0.35f, 0}, {0.9f, 0.3f, 0.9f})
        ->GetComponent<MeshRenderer>()->castShadows = true;
    Part("Tip", &root->transform(), Primitives::Cone(), metal, {0, 0.1f, 0}, {0.35f, 0.3f, 0.35f}, {180, 0, 0});
    // The bars run through the centre and stick out on both sides, so four of them at 0, 45, 90
    // and 135 degrees show eight blade ends.
    for (int i = 0; i < 4; ++i)
        Part("Blade", &root->transform(), Primitives::Cube(), blade, {0, 0.38f, 0}, {1.5f, 0.1f, 0.22f}, {0, 45.0f * float(i), 0});
    Part("Cap", &root->transform(), Primitives::Sphere(), metal, {0, 0.5f, 0}, {0.3f, 0.2f, 0.3f});
    // Static, so the wing pieces of the five tops share one sphere mesh instead of building one
    // per top.
    static auto piece = Primitives::Sphere(16);
    for (int i = 0; i < wingPieces; ++i) {
        // With 60 pieces the divisor is 31. The first 30 get t from 0 to 29/31 on one side; the
        // other 30 start at 30/31 and wrap to 0 to 28/31. The added 1 also keeps the divisor above
        // zero for a single piece.
        float t = float(i % (wingPieces / 2 + 1)) / float(wingPieces / 2 + 1);
        float side = i < wingPieces / 2 ? 1.0f : -1.0f;
        // The side flips both x and z, so the second wing is the first turned half round the axis,
        // not its mirror image.
        Part("Wing", &root->transform(), piece, blade, {side * (0.5f + 0.8f * t), 0.4f, side * 0.3f * std::sin(t * 3.0f)},
             glm::vec3(0.12f));
    }
    return root;
}

void BuildScene(int wingPieces) {
    RenderSettings::skybox = Material::Create("Sky");
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition({0, 9.0f, -9.0f});
    cam->transform().LookAt({0, 0, 0.8f});
    cam->AddComponent<Camera>()->fieldOfView = 50.0f;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().setEulerAngles({55, -30, 0});
    sun->AddComponent<Light>();

    GameObject* table = GameObject::Create("Table");
    Part("Top", &table->transform(), Primitives::Cylinder(64), Material::Create("Lit", ColorFromHex(0xF2C58C)),
         {0, -0.25f, 0}, {9, 0.5f, 9});
    Part("Rim", &table->transform(), Primitives::Torus(0.5f, 0.02f, 64, 12), Material::Create("Lit", ColorFromHex(0xB8693E)),
         {0, 0.0f, 0}, {9, 4, 9});
    Part("Ring", &table->transform(), Primitives::Disc(64), Material::Create("Lit", ColorFromHex(0xE8B27A)),
         {0, 0.002f, 0}, {5, 1, 5});
    const glm::vec4 colours[5] = {ColorFromHex(0x3C8DF0), ColorFromHex(0xE8413C), ColorFromHex(0xFF9A2E),
                                  ColorFromHex(0x9B4DE0), ColorFromHex(0x3CCB5A)};
    // Matched by index with the colours above. The spots keep y at 0, the height at which the
    // tops' own origins rest.
    const glm::vec3 spots[5] = {{0, 0, -1.5f}, {-2.4f, 0, 0.6f}, {2.3f, 0, 0.9f}, {-1.0f, 0, 2.6f}, {1.4f, 0, 3.0f}};
    for (int i = 0; i < 5; ++i) Top(spots[i], colours[i], 20.0f * float(i), wingPieces);
}

// The driver and vsync are chosen before the display opens. With vsync on, the figures would show
// the refresh interval rather than the cost of a frame.
void BM_WindowedFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Display::vsync = false;
    std::string error;
    // Without a display the benchmark is reported as skipped with the reason, and nothing below
    // may run.
    if (!Display::Open(540, 960, "bench_render", error)) {
        state.SkipWithError(("display unavailable: " + error).c_str());
        return;
    }
    Renderer::Install(false);
    Engine::Reset();
    BuildScene(int(state.range(0)));
    Engine::RunFrame(1.0f / 60.0f);  // uploads
    // The requested shot gets a frame of its own ahead of the timed loop, so writing it does not
    // count in the results.
    if (const char* shot = std::getenv("QV_BENCH_SCREENSHOT")) {
        Display::RequestScreenshot(shot);
        Engine::RunFrame(1.0f / 60.0f);
    }
    for (auto _ : state) {
        Engine::RunFrame(1.0f / 60.0f);
        // GL calls may return before the GPU has done the work. Waiting here charges that work to
        // the frame that asked for it.
        glFinish();
    }
    // Read before the scene is torn down. These are the last frame's figures, not an average,
    // which is enough for a scene that does not change.
    state.counters["draw_calls"] = Renderer::lastFrame().drawCalls;
    state.counters["shadows"] = Renderer::lastFrame().shadows;
    Engine::Reset();
    Display::Close();
}
// Arg: wing pieces per top (0: the bare scene of table, five tops and sky).
BENCHMARK(BM_WindowedFrame)->Arg(0)->Arg(60)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
