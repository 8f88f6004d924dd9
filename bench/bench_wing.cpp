// Wing build time: a 200-point stroke turned into both wings of a top with a body.
#include "platform/content/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"
#include "state/Data.h"
#include "tops/DrawWing.h"
#include "tops/WingLayout.h"
#include "tops/WingTemplates.h"
#include <benchmark/benchmark.h>
#include <cmath>

namespace {
// A finger-drawn blade: 200 samples along a gentle arc about one ink budget long.
WingStrokes Stroke200() {
    Data::Stroke s{{1, 0, 0}};
    for (int i = 0; i < 200; ++i) {
        float t = static_cast<float>(i) / 199.0f;
        s.push_back({0.1f + 0.8f * t, 0.25f + 0.12f * std::sin(t * 3.14159f), 0.0f});
    }
    return {s};
}

void Setup() {
    engine::Engine::Reset();
    engine::Physics::Install();
    engine::Resources::SetRoot(QV_TEST_ASSETS);
    engine::KeyValueStore::OpenInMemory();
    Data::Reinitialize();
    WingTemplates::Register();
}
}  // namespace

static void BM_WingLayout200(benchmark::State& state) {
    WingStrokes s = Stroke200();
    for (auto _ : state) benchmark::DoNotOptimize(LayoutWing(s, 1.0f, 0.05f));
}
BENCHMARK(BM_WingLayout200);

// The build alone, and the build with the frame that follows it (the old wings' destruction and
// the physics step that folds the new pieces into the top's compound body).
static void WingBuild200(benchmark::State& state, bool withFrame) {
    Setup();
    WingStrokes s = Stroke200();
    engine::GameObject* top = engine::GameObject::Create("Top");
    top->tag = "Bot";
    top->AddComponent<engine::Rigidbody>();
    engine::GameObject::Create("Body", &top->transform())->AddComponent<engine::CylinderCollider>();
    DrawWing* dw = DrawWing::AddTo(top, {0.5f, 0.1f, 0.5f});
    engine::Engine::RunFrame(1.0f / 60.0f);
    size_t pieces = 0;
    for (auto _ : state) {
        dw->DrawWings(s);
        pieces = static_cast<size_t>(dw->wingRight->transform().childCount());
        if (!withFrame) state.PauseTiming();
        engine::Engine::RunFrame(1.0f / 60.0f);
        if (!withFrame) state.ResumeTiming();
    }
    state.counters["pieces_per_wing"] = static_cast<double>(pieces);
    engine::Engine::Reset();
}
static void BM_WingBuild200(benchmark::State& state) { WingBuild200(state, false); }
static void BM_WingBuild200_WithNextFrame(benchmark::State& state) { WingBuild200(state, true); }
BENCHMARK(BM_WingBuild200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WingBuild200_WithNextFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
